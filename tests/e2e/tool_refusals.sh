#!/bin/sh
# Every refusal of the tool front and of its input readers, run as a user
# runs them: exit code and the exact line on standard error.
set -u
. "$(dirname "$0")/lib/isolated.sh"

U="vantrel tool jwt --help lists its switches"
POS="takes no argument - give its input on standard input or with --file. An argument stays in your shell's history and in the list of running programs"
MORE="standard input carries more lines than vantrel tool noproxy reads - one line each: the list, then the address"

# accepted NAME ARGS...: reading passed - whatever the tool then said, it
# was not a refusal of the command line or of the input.
accepted() {
  name=$1
  shift
  isolated -- "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  code=$?
  case $code in 2 | 3) fail "$name: exit code $code: $(cat "$SCRATCH/err")" ;; esac
  return 0
}

# repeat BYTE COUNT: COUNT copies of one character.
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

refused 2 'vantrel: "nope" is not a tool. vantrel tool lists the tools there are' tool nope </dev/null
refused 2 'vantrel: "--h" is not a tool. vantrel tool lists the tools there are' tool --h </dev/null
refused 2 "vantrel: the word after tool is not the name of a tool, and it is not repeated here in case it was meant as input. vantrel tool lists the tools there are" tool Nope </dev/null
refused 2 "vantrel: flag provided but not defined: -bogus. $U" tool jwt --bogus </dev/null
refused 2 "vantrel: vantrel tool jwt $POS" tool jwt eyJhbGciOiJub25lIn0.e30. </dev/null
refused 2 "vantrel: vantrel tool cert $POS" tool cert --help extra </dev/null
refused 3 "vantrel: a tool writes its page for a terminal or its document with --json, and md is a format of the diagnosis's report" tool cert --help --format md </dev/null
refused 2 "vantrel: --format takes terminal or json for a tool" tool jwt --format JSON </dev/null
refused 3 "vantrel: --json and --format terminal ask for two different formats. Use one of them" tool jwt --json --format terminal </dev/null
refused 3 "vantrel: --request gives every input itself, and a switch naming a file gives one again. Use one of them" tool jwt --request r --file= </dev/null
refused 3 "vantrel: --request was given no file. Name a request document, or give a single dash to read one from standard input" tool jwt --request= </dev/null
refused 3 "vantrel: the switch for the token was given no file" tool jwt --file= </dev/null
refused 3 "vantrel: vantrel tool cert reads its certificates from standard input, and nothing is piped in. Pipe the certificates in or name a file with --file" tool cert </dev/null
refused 3 "vantrel: --request - reads a request document from standard input, and nothing is piped in. Pipe one in or name the file" tool jwt --request - </dev/null

printf 'localhost\n' >"$SCRATCH/one"
refused 3 "vantrel: standard input ended before the address - vantrel tool noproxy reads one line each: the list, then the address" tool noproxy <"$SCRATCH/one"
printf 'localhost\nhttps://x.example\nthird\n' >"$SCRATCH/three"
refused 3 "vantrel: $MORE" tool noproxy <"$SCRATCH/three"
{ printf 'localhost\r\nhttps://x.example\r\n'; repeat ' ' 4097; } >"$SCRATCH/blanks"
refused 3 "vantrel: $MORE" tool noproxy <"$SCRATCH/blanks"
{ printf 'localhost\r\nhttps://x.example\r\n'; repeat ' ' 4096; } >"$SCRATCH/blanks"
accepted "4096 trailing blanks" tool noproxy <"$SCRATCH/blanks"
{ repeat a 65536; printf '\r\nhttps://x.example\n'; } >"$SCRATCH/longest"
accepted "a line of 65536 bytes" tool noproxy <"$SCRATCH/longest"
{ repeat a 65537; printf '\nhttps://x.example\n'; } >"$SCRATCH/longer"
refused 3 "vantrel: the list line of standard input is larger than 64 KiB - the most vantrel tool noproxy reads for its list, so it was not read" tool noproxy <"$SCRATCH/longer"

printf '\377\376e\000y\000' >"$SCRATCH/utf16"
refused 3 "vantrel: the token is UTF-16 text, and a tool reads UTF-8. Windows PowerShell 5.1 writes UTF-16 when output is redirected with >, so save it with Out-File -Encoding utf8, or pipe it in" tool jwt <"$SCRATCH/utf16"
printf 'eyJhbGciO\000' >"$SCRATCH/nul"
refused 3 "vantrel: the token has a NUL byte at byte 10, so it is not text" tool jwt <"$SCRATCH/nul"
printf 'ey\200J' >"$SCRATCH/latin"
refused 3 "vantrel: the token is not UTF-8 text (it stops being UTF-8 at byte 3)" tool jwt <"$SCRATCH/latin"

refused 3 "vantrel: --file names $SCRATCH/missing, and nothing is there" tool jwt --file "$SCRATCH/missing" </dev/null
refused 3 "vantrel: --file names $SCRATCH, which is a folder. Name the token file in it" tool jwt --file "$SCRATCH" </dev/null
refused 3 "vantrel: --file names /dev/null, which is not a file, and reading it could wait for ever" tool jwt --file /dev/null </dev/null
repeat a 262145 >"$SCRATCH/big"
refused 3 "vantrel: --file names $SCRATCH/big, which is larger than 256 KiB - the most vantrel tool jwt reads for its token - so it was not read" tool jwt --file "$SCRATCH/big" </dev/null

# The cert requests carry a certificate, so the tool answers rather than refuses.
cert=$(OPENSSL_CONF=/dev/null openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -keyout /dev/null -subj /CN=x -days 1 -outform DER 2>/dev/null | base64 -w0)
doc='{"schema_version":"1.0","tool":"cert","inputs":{"certificates":{"text":"'$cert'"}}}'
printf '%s' "$doc" >"$SCRATCH/cert.json"
refused 3 'vantrel: the request is for the tool "cert", and this is jwt' tool jwt --request - <"$SCRATCH/cert.json"
# A cert request of exactly its limit is read; one byte more is not.
{ printf '%s' "$doc"; repeat ' ' $((415064 - ${#doc})); } >"$SCRATCH/limit.json"
accepted "a cert request of 415064 bytes" tool cert --request - <"$SCRATCH/limit.json"
printf ' ' >>"$SCRATCH/limit.json"
refused 3 "vantrel: standard input carries more than 405 KiB - the most vantrel tool cert reads for its request - so it was not read" tool cert --request - <"$SCRATCH/limit.json"
accepted "a request named by path" tool cert --request "$SCRATCH/cert.json" </dev/null

# The list and the help texts, as the goldens hold them.
G="$VANTREL_SOURCE/tests/golden/cli"
for args in "tool:tool_list.txt" "tool -h:tool_list.txt" "tool --help:tool_list.txt" "tool -help:tool_list.txt" \
  "tool jwt --help:tool_jwt.txt" "tool cert -h:tool_cert.txt" "tool noproxy --help:tool_noproxy.txt"; do
  # shellcheck disable=SC2086
  isolated -- ${args%%:*} >"$SCRATCH/out" 2>"$SCRATCH/err" </dev/null
  code=$?
  [ "$code" = 0 ] || fail "${args%%:*}: exit code $code"
  cmp -s "$G/${args#*:}" "$SCRATCH/out" || fail "${args%%:*}: differs from ${args#*:}"
  [ -s "$SCRATCH/err" ] && fail "${args%%:*}: wrote to standard error"
done

finish
