#!/bin/sh
# Typed and pasted input at a real pseudo-terminal (driver in tool_pty.py).
exec python3 "$(dirname "$0")/tool_pty.py"
