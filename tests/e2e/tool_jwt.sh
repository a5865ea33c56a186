#!/bin/sh
# The token tool end to end over tokens made by the test (tool_jwt.py).
exec python3 "$(dirname "$0")/tool_jwt.py"
