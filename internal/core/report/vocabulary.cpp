/*
 * Holds the words each report vocabulary accepts, with a meaning for most of them, and hands them
 * out as read-only views. The word classes in the header judge a held text by looking it up here,
 * so a constant declared there is valid only while the same spelling stands in its table. The
 * tables are constants with static storage, so a returned view never dangles and no call order is
 * needed. Two further lists are built once, on first use, and then shared by reference.
 */
#include "internal/core/report/vocabulary.hpp"

#include <array>

namespace vantrel::core::report {
namespace {

// Row order matters here: AllFindingKinds copies it, and a test compares it word by word. The
// array size must follow the rows, since a size too small fails to compile, while one too large
// leaves value-initialized entries that the registry view would expose as well.
constexpr std::array<base::WordEntry, 10> findingKindMeanings{{
    {"environment_variable", "an environment variable that decides trust or proxying"},
    {"name_resolution", "one answer to what a name resolves to, through one named lens"},
    {"tcp_connect", "one attempt to open a TCP connection to one address"},
    {"tls_handshake",
     "what one server presented when the connection to one address was upgraded to TLS"},
    {"trust_store",
     "one trust store of one runtime instance, and what it makes of the presented chain"},
    {"signing_authority",
     "who signed the leaf, and how widely the trust stores on this machine hold that signer"},
    {"proxy_stack",
     "one place this machine keeps proxy configuration, and what it says about this target"},
    {"stack_divergence",
     "how the proxy configuration stacks on this machine differ from one another"},
    {"pac_script",
     "one automatic configuration script this run resolved, and what it says about this target"},
    {"proxy_challenge",
     "one proxy endpoint this run asked whether it wants credentials, or why it was not asked"},
}};

// "default" is still a statement about the target value: it marks what applies when nothing set
// it, not a missing source.
constexpr std::array<base::WordEntry, 4> sourceMeanings{{
    {"detected", "observed directly on this machine"},
    {"configured", "read from configuration somebody wrote"},
    {"derived", "worked out from something else rather than observed"},
    {"default", "nothing set it, so this is what applies"},
}};

constexpr std::array<base::WordEntry, 2> resolutionViewMeanings{{
    {"system", "asked the way this system asks, so it is what the user's runtime gets"},
    {"direct", "our own query to one named resolver, so it is what is actually in DNS"},
}};

// The address sets decide the word: {A, B} against {A} is superset, {A, B} against {B, C} is
// overlap, and {A} against {B} is disjoint. When no addresses were found, agree_none needs at
// least one view to have said so; otherwise it is neither_answered.
constexpr std::array<base::WordEntry, 7> divergenceMeanings{{
    {"agree", "both views resolved this name to the same addresses"},
    {"superset", "one view returned everything the other did and more"},
    {"disjoint", "both views found addresses and share none of them"},
    {"one_sided", "one view resolved this name and the other did not"},
    {"neither_answered", "neither view got an answer that says whether this name has an address"},
    {"overlap", "both views found addresses, share one, and each has one the other lacks"},
    {"agree_none", "neither view found an address for this name, and at least one of them said so"},
}};

// Some words, such as "timeout" and "refused_by_rule", also stand in the connect outcomes with
// another meaning, so a word can only be explained through the registry of its own class.
constexpr std::array<base::WordEntry, 5> noAnswerMeanings{{
    {"timeout", "the query was sent and nothing came back in time"},
    {"refused_by_rule", "this address was not in the allowed set, so nothing was sent"},
    {"transport_error", "sending the query or reading the reply failed"},
    {"unreadable_answer", "a reply arrived and could not be read as an answer to this question"},
    {"not_asked", "the layer ran out of time before this query was asked"},
}};

// The last two rows are the outcomes where no connection was tried; ConnectOutcome::Reached names
// those same two, so a new row of that sort must be added there too.
constexpr std::array<base::WordEntry, 7> connectOutcomeMeanings{{
    {"connected", "the connection was established"},
    {"refused", "something answered and refused the connection"},
    {"timeout", "nothing answered before the deadline"},
    {"reset", "the connection was reset rather than refused or accepted"},
    {"unreachable", "the network reported no route to this address"},
    {"refused_by_rule", "this run was not allowed to connect to this address"},
    {"not_attempted", "this address was never tried, because the layer ran out of time first"},
}};

// "other" takes the failures that fit no other row. Where a meaning spans two literals, the
// compiler joins them, so the space before the closing quote keeps the words apart.
constexpr std::array<base::WordEntry, 6> trustFailureMeanings{{
    {"unknown_authority", "the store holds no certificate that signed what the server sent"},
    {"expired", "a certificate in the path is past its validity"},
    {"not_yet_valid", "a certificate in the path is not valid yet"},
    {"other", "the path could not be built, for a reason this program does not classify"},
    {"no_revocation_info",
     "the server's certificate names nowhere to check whether it was revoked, and this runtime "
     "refuses what it cannot check"},
    {"nonconforming_certificate",
     "a certificate in the chain breaks a rule of OpenSSL's strict checking, which this runtime "
     "applies"},
}};

constexpr std::array<base::WordEntry, 3> storeFormMeanings{{
    {"file", "a file on this machine that holds the anchors"},
    {"system", "the platform's own store, which has no path to point at"},
    {"builtin", "a list compiled into the program, which has no path to point at"},
}};

// Stores that could not be assessed do not count for all_stores or no_stores: with three stores,
// one of them not assessable and the other two holding an anchor, the word is all_stores.
constexpr std::array<base::WordEntry, 3> anchorHoldingMeanings{{
    {"all_stores", "every trust store that could be assessed holds an anchor for this chain"},
    {"some_stores", "some stores here hold an anchor for this chain and others do not"},
    {"no_stores", "no trust store that could be assessed holds an anchor for this chain"},
}};

constexpr std::array<base::WordEntry, 6> noteKindMeanings{{
    {"not_implemented", "this part of vantrel is not built yet"},
    {"undetermined", "vantrel could not establish this and did not guess"},
    {"reduced", "the value is shown in a narrower form than vantrel holds"},
    {"no_effect", "the option was accepted and changes nothing today"},
    {"skipped", "planned work that was not done"},
    {"degraded", "a lesser answer rather than no answer"},
}};

// Serves membership only: PrivilegeLevel::Valid looks for the word and does not read the second
// field.
constexpr std::array<base::WordEntry, 3> privilegeLevels{{
    {"unknown", ""},
    {"user", ""},
    {"elevated", ""},
}};

}  // namespace

// The tables have internal linkage, so these definitions are the way other code gets at them. Each
// returns a non-owning view of the whole array.
std::span<const base::WordEntry> FindingKind::Registry() { return findingKindMeanings; }
std::span<const base::WordEntry> Source::Registry() { return sourceMeanings; }
std::span<const base::WordEntry> ResolutionView::Registry() { return resolutionViewMeanings; }
std::span<const base::WordEntry> Divergence::Registry() { return divergenceMeanings; }
std::span<const base::WordEntry> NoAnswer::Registry() { return noAnswerMeanings; }
std::span<const base::WordEntry> ConnectOutcome::Registry() { return connectOutcomeMeanings; }
std::span<const base::WordEntry> TrustFailure::Registry() { return trustFailureMeanings; }
std::span<const base::WordEntry> StoreForm::Registry() { return storeFormMeanings; }
std::span<const base::WordEntry> AnchorHolding::Registry() { return anchorHoldingMeanings; }
std::span<const base::WordEntry> NoteKind::Registry() { return noteKindMeanings; }

// Derived from the table rather than listed again, so a new row shows up here by itself. The
// lambda runs once, under the language's thread-safe static initialization, and later calls return
// the same vector.
const std::vector<FindingKind>& AllFindingKinds() {
  static const std::vector<FindingKind> all = [] {
    std::vector<FindingKind> kinds;
    for (const base::WordEntry& e : findingKindMeanings) kinds.emplace_back(std::string(e.word));
    return kinds;
  }();
  return all;
}

// Tests by exclusion, so "timeout" and "refused" count as reached although no connection came
// about.
bool ConnectOutcome::Reached() const { return *this != RefusedByRule && *this != NotAttempted; }

// Searches the table directly because this class derives from Word and declares no Registry.
bool PrivilegeLevel::Valid() const { return base::FindWord(privilegeLevels, String()) != nullptr; }

// Lower-case stems and one phrase. ContainsWordStem ignores case and accepts more letters after a
// match, so "intercept" also finds "Interceptor", which ContainsWord would not.
const std::vector<std::string>& AccusingWords() {
  static const std::vector<std::string> words{"intercept", "mitm", "eavesdrop",
                                              "man in the middle"};
  return words;
}

}  // namespace vantrel::core::report
