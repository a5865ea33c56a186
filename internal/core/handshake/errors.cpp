/*
 * Defines the failures a handshake attempt can end in and the sentences that tell them. The typed
 * errors hold the raw words beside the finished sentence, so a caller can recover the words with
 * base::As and set them into another sentence.
 */
#include "internal/core/handshake/grade.hpp"
#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {

const base::Error ErrRejected = base::Error::New("the server did not complete a TLS handshake");
const base::Error ErrCertificateRequired =
    base::Error::New("the server requires a client certificate, and a program without one is refused");
const base::Error errNotAttempted = base::Error::New("there was no budget left to try this address");

std::string EndedHereText(std::string_view words) {
  return fmt::format("this program's own TLS library ended the handshake itself ({})", words);
}

std::string NotOpenedText(std::string_view words) {
  return fmt::format("the second connection made for the handshake did not open ({})", words);
}

base::Error EndedHereError(std::string words) {
  // The sentence is built before words is moved into the payload, since it would otherwise read a
  // moved-from string.
  std::string text = EndedHereText(words);
  return base::Error::Typed(std::move(text), EndedHere{std::move(words)});
}

base::Error NotOpenedError(std::string words) {
  std::string text = NotOpenedText(words);
  return base::Error::Typed(std::move(text), NotOpened{std::move(words)});
}

}  // namespace vantrel::core::handshake
