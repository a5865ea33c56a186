#!/bin/sh
# The NO_PROXY tool end to end: every reading's answer, the page and the
# refusals (tool_noproxy.py).
exec python3 "$(dirname "$0")/tool_noproxy.py"
