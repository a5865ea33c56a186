#include "internal/adapter/probe/python/script.hpp"

namespace vantrel::adapter::probe::python {

// "cafile" is the file OpenSSL's defaults name (SSL_CERT_FILE first) when
// it exists; the directory is left to OpenSSL's lazy lookup, so "der" holds
// only the file's certificates. pip is imported from the interpreter's own
// site folders (its virtual environment's first) without running their .pth
// files; its settings come from a parser holding only the options that
// bear on trust, so nothing else of pip's configuration can stop it.
// truststore is handed a context that only notes what it is told to load:
// nothing connects. Every print of pip's is swallowed, so standard output
// holds the one JSON text.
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


def site_folders():
    import site
    here = os.path.dirname(os.path.abspath(sys.executable))
    for folder in (here, os.path.dirname(here)):
        cfg = os.path.join(folder, "pyvenv.cfg")
        if os.path.isfile(cfg):
            with open(cfg, encoding="utf-8") as f:
                shared = [l.split("=", 1)[1].strip().lower() for l in f if l.split("=", 1)[0].strip().lower() == "include-system-site-packages"]
            own = site.getsitepackages([os.path.dirname(here)])
            return own + (site.getsitepackages() if shared[-1:] == ["true"] else [])
    return site.getsitepackages()


class Recorder:
    def __init__(self):
        self.loads = []

    def set_default_verify_paths(self):
        self.loads.append(None)

    def load_verify_locations(self, cafile=None, capath=None, cadata=None):
        self.loads.append(cafile)


def gather(facts, step):
    step[0] = "pip"
    sys.path.extend(site_folders())
    try:
        import pip
    except ImportError as e:
        if e.name == "pip":
            return None
        raise
    facts["version"] = pip.__version__
    step[0] = "certifi"
    from pip._vendor import certifi
    facts["certifi"] = certifi.where()
    step[0] = "settings"
    from pip._internal.cli import cmdoptions
    from pip._internal.cli.parser import ConfigOptionParser
    parser = ConfigOptionParser(name="install", add_help_option=False)
    dest = {}
    for name in ("cert", "proxy", "no_proxy_env", "use_new_feature", "use_deprecated_feature"):
        if hasattr(cmdoptions, name):
            option = getattr(cmdoptions, name)()
            parser.add_option(option)
            dest[name] = option.dest
    options = parser.parse_args([])[0]
    value = lambda name: getattr(options, dest[name], None) if name in dest else None
    facts["cert"] = value("cert") or None
    facts["deprecated"] = sorted(value("use_deprecated_feature") or [])
    facts["features"] = sorted(value("use_new_feature") or [])
    facts["proxy"] = bool(value("proxy"))
    facts["no_proxy_env"] = bool(value("no_proxy_env"))
    facts["requests_ca_bundle"] = os.environ.get("REQUESTS_CA_BUNDLE")
    facts["curl_ca_bundle"] = os.environ.get("CURL_CA_BUNDLE")
    facts["pip_cert"] = os.environ.get("PIP_CERT")
    step[0] = "urllib3"
    from pip._vendor import urllib3
    from pip._vendor.urllib3.util import ssl_
    facts["legacy_flags"] = int(ssl_.create_urllib3_context().verify_flags)
    facts["urllib3"] = urllib3.__version__
    step[0] = "truststore"
    try:
        from pip._vendor import truststore
    except ImportError:
        facts["truststore"] = False
        return facts
    facts["truststore"] = True
    if sys.platform not in ("win32", "darwin"):
        from pip._vendor.truststore import _openssl
        recorder = Recorder()
        with _openssl._configure_context(recorder):
            pass
        facts["truststore_loads"] = recorder.loads
    return facts


facts, step = {}, [""]
import contextlib, io
try:
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
        answer["pip"] = gather(facts, step)
except BaseException as e:
    facts["failed"] = "%s: %s" % (step[0], type(e).__name__)
    answer["pip"] = facts
sys.stdout.write(json.dumps(answer))
)PY";

std::vector<std::string> Arguments() { return {"-I", "-S", "-B", "-c", std::string(kScript)}; }

std::vector<std::string> Withheld() { return {"SSLKEYLOGFILE", "OPENSSL_CONF"}; }

}  // namespace vantrel::adapter::probe::python
