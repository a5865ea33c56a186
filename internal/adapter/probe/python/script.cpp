#include "internal/adapter/probe/python/script.hpp"

namespace vantrel::adapter::probe::python {

// "cafile" is the file OpenSSL's defaults name (SSL_CERT_FILE first) when
// it exists; the directory is left to OpenSSL's lazy lookup, so "der" holds
// only the file's certificates. pip's facts are not gathered yet.
const std::string_view kScript = R"PY(import base64, json, os, ssl, sys
context = ssl.create_default_context()
paths = ssl.get_default_verify_paths()
answer = {
    "version": "%d.%d.%d" % tuple(sys.version_info[:3]),
    "executable": sys.executable,
    "openssl": list(ssl.OPENSSL_VERSION_INFO),
    "flags": int(context.verify_flags),
    "cafile": paths.cafile,
    "dir_env": os.environ.get(paths.openssl_capath_env),
    "dir_default": paths.openssl_capath,
    "der": [base64.b64encode(der).decode("ascii") for der in context.get_ca_certs(binary_form=True)],
    "pip": None,
}
sys.stdout.write(json.dumps(answer))
)PY";

std::vector<std::string> Arguments() { return {"-I", "-S", "-B", "-c", std::string(kScript)}; }

std::vector<std::string> Withheld() { return {"SSLKEYLOGFILE", "OPENSSL_CONF"}; }

}  // namespace vantrel::adapter::probe::python
