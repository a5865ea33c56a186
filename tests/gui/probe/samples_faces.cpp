// The text faces: one each, with the words whose drawing shows the face's rule.
#include <string>

#include "internal/gui/parts/faces.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace parts = gui::parts;

Shown Title(const Args&) { return AsShown(parts::Text(parts::Title, "Vantrel")); }

// Outside text is never read as markup.
Shown Markup(const Args&) { return AsShown(parts::Text(parts::Body, "<b>x</b>")); }

Shown Tight(const Args&) { return AsShown(parts::Text(parts::Body, "Ag")); }

Shown Para(const Args&) {
  return AsShown(parts::Para(parts::Body,
                          "The handshake with the server failed because the certificate it "
                          "presented was issued by an unknown authority nobody trusts here."));
}

Shown Path(const Args&) {
  return AsShown(parts::Path(parts::Body, "/usr/lib/jvm/java-17-openjdk-amd64/lib/security/cacerts"));
}

Shown Code(const Args&) { return AsShown(parts::Code(parts::Mono, std::string(60, 'x'))); }

Shown Number(const Args&) { return AsShown(parts::Number(parts::Body, "140")); }

const Registration kFaces{{"title", Title}, {"markup", Markup}, {"tight", Tight},
                          {"para", Para},   {"path", Path},     {"code", Code},
                          {"number", Number}};

}  // namespace

}  // namespace vantrel::probe
