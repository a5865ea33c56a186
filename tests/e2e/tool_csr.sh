#!/bin/sh
# The request tool end to end over requests made by the test (tool_csr.py).
exec python3 "$(dirname "$0")/tool_csr.py"
