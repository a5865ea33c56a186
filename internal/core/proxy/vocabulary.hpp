// The proxy layer's words: the places proxy settings live in, how those
// places compare, and the two small words of the credential question.
#pragma once

#include <span>

#include "internal/base/word.hpp"
#include "internal/core/report/vocabulary.hpp"

namespace vantrel::core::proxy {

// One place this machine keeps proxy settings in.
class Stack : public base::Vocabulary<Stack> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Stack Environment, WinINET, WinHTTP, MacOSSystem, Gnome, EtcEnvironment, Systemd;
};
inline const Stack Stack::Environment{"environment"};
inline const Stack Stack::WinINET{"wininet"};
inline const Stack Stack::WinHTTP{"winhttp"};
inline const Stack Stack::MacOSSystem{"macos_system"};
inline const Stack Stack::Gnome{"gnome"};
inline const Stack Stack::EtcEnvironment{"etc_environment"};
inline const Stack Stack::Systemd{"systemd"};

// How the proxy places compare (not the name-resolution Divergence of the
// report model).
class Divergence : public base::Vocabulary<Divergence> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Divergence Agree, AgreeDirect, OneSided, Conflicting, Unreadable;
};
inline const Divergence Divergence::Agree{"agree"};
inline const Divergence Divergence::AgreeDirect{"agree_direct"};
inline const Divergence Divergence::OneSided{"one_sided"};
inline const Divergence Divergence::Conflicting{"conflicting"};
inline const Divergence Divergence::Unreadable{"unreadable"};

// Which request form asks a proxy about the target.
class Query : public base::Word<Query> {
 public:
  using Word::Word;
  static const Query Connect, AbsoluteForm;
};
inline const Query Query::Connect{"connect"};
inline const Query Query::AbsoluteForm{"absolute_form"};

// Why a proxy gave no answer: the connection failed, or nothing came back in
// time; empty for neither (or when the run itself was stopped).
class Unreached : public base::Word<Unreached> {
 public:
  using Word::Word;
  static const Unreached Refused, Silent;
};
inline const Unreached Unreached::Refused{"refused"};
inline const Unreached Unreached::Silent{"silent"};

// Automatic proxy discovery: 0 not known, 1 off, 2 on - the report's encoding.
using Tristate = report::Tristate;

}  // namespace vantrel::core::proxy
