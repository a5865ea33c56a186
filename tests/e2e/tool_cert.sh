#!/bin/sh
# The certificate tool end to end over chains made by the test (tool_cert.py).
exec python3 "$(dirname "$0")/tool_cert.py"
