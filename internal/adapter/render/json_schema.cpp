/*
 * Builds the declared shape of the JSON report as a tree of nodes and gives access to it. Small
 * builder functions make leaves, objects and lists, larger ones combine them into the parts of a
 * finding, and Document joins everything under one root. Schema builds that tree on its first call
 * and hands out the same one afterwards. Field looks up a member of one node, and String words a
 * kind for a reader. The tree has to change together with the code that writes the document, key
 * for key and in the same order.
 */
#include "internal/adapter/render/json_schema.hpp"

#include <algorithm>

namespace vantrel::adapter::render {

namespace {

// The shape's own small language, kept apart so that its words (Text,
// Object, Finding, ...) never meet the report's types or another file's.
namespace nodes {

using Fields = std::vector<std::pair<std::string, Node>>;

// A leaf keeps the defaults for the rest: not nullable, no fields and no item. Null is therefore
// refused unless a node is wrapped in OrNull.
Node Leaf(Kind k) { return Node{.Kind = k}; }
Node Text() { return Leaf(Kind::String); }
Node Number() { return Leaf(Kind::Number); }
Node Boolean() { return Leaf(Kind::Boolean); }
// The fields stay in the order given, because they are held in a vector and not in a map; the
// tests compare that order with the written keys.
Node Object(Fields fields) { return Node{.Kind = Kind::Object, .Fields = std::move(fields)}; }
// Item gets exactly one node, which stands for each element whatever the length of the array. An
// empty array has the shape too, but null does not unless the list is wrapped in OrNull.
Node List(Node item) { return Node{.Kind = Kind::Array, .Item = {std::move(item)}}; }
Node Texts() { return List(Text()); }
// Works on its own copy, so a node used in two places can be nullable in one and not in the other.
Node OrNull(Node n) {
  n.Nullable = true;
  return n;
}

Node Certificate() {
  return Object({{"subject", Text()},
                 {"issuer", Text()},
                 {"dns_names", Texts()},
                 {"not_before", Text()},
                 {"not_after", Text()},
                 {"fingerprint_sha256", Text()},
                 {"is_ca", Boolean()}});
}

// Only address, port and completed are required to have a value. The others are nullable, since a
// handshake that did not complete has, for example, no version, suite or chain to show.
Node TLSHandshake() {
  return Object({{"address", Text()},
                 {"port", Number()},
                 {"completed", Boolean()},
                 {"not_completed", OrNull(Text())},
                 {"version", OrNull(Text())},
                 {"cipher_suite", OrNull(Number())},
                 {"cipher_suite_name", OrNull(Text())},
                 {"server_name", OrNull(Text())},
                 {"alpn", OrNull(Text())},
                 {"client_certificate_requested", OrNull(Boolean())},
                 {"leaf_fingerprint_sha256", OrNull(Text())},
                 {"chain_complete", OrNull(Boolean())},
                 {"matches_first_address", OrNull(Boolean())},
                 {"name_covered", OrNull(Boolean())},
                 {"chain", OrNull(List(Certificate()))}});
}

// Null for defers_to or fix replaces the whole object; when the object is there, its keys are all
// declared, and within fix only elevation and caveat may be null. The list selected_by can be
// empty but not null.
Node TrustStore() {
  return Object({{"runtime", Text()},
                 {"instance", Text()},
                 {"variant", Text()},
                 {"architecture", Text()},
                 {"store_path", Text()},
                 {"store_form", Text()},
                 {"backend", Text()},
                 {"defers_to", OrNull(Object({{"runtime", Text()}, {"instance", Text()}}))},
                 {"trust_anchor_count", Number()},
                 {"trusts_presented_chain", OrNull(Boolean())},
                 {"not_assessed", OrNull(Text())},
                 {"selected_by", Texts()},
                 {"trust_failure", OrNull(Text())},
                 {"fix", OrNull(Object({{"command", Text()},
                                        {"placeholders", Texts()},
                                        {"requires_elevation", Boolean()},
                                        {"elevation", OrNull(Text())},
                                        {"caveat", OrNull(Text())}}))}});
}

// Used twice by ProxyStack: as the element of servers, where null is not allowed, and wrapped in
// OrNull for selected.
Node ProxyServer() {
  return Object({{"protocol", Text()},
                 {"scheme", Text()},
                 {"address", Text()},
                 {"carried_credentials", Boolean()}});
}

// A plain Text such as bypass or pac_url can be empty but not null, because a node records the
// kind of a text and nothing about its length. The writer must therefore give "" for these keys,
// whereas detail is declared to take null.
Node ProxyStack() {
  return Object(
      {{"stack", Text()},
       {"read", Boolean()},
       {"detail", OrNull(Text())},
       {"servers", OrNull(List(ProxyServer()))},
       {"selected", OrNull(ProxyServer())},
       {"bypass", Text()},
       {"bypass_set", Boolean()},
       {"bypass_rules", OrNull(List(Object({{"rule", Text()}, {"bypasses", Boolean()}})))},
       {"pac_url", Text()},
       {"auto_detect", OrNull(Boolean())},
       {"caveats", Texts()}});
}

Node PACScript() {
  // One shape serves both the elements of directives and selected. OrNull marks only the copy for
  // selected, so a null inside the directives list is still outside the shape.
  const Node directive =
      Object({{"kind", Text()}, {"endpoint", Text()}, {"recognised", Boolean()}});
  return Object({{"url", Text()},
                 {"named_by", Texts()},
                 {"fetched", Boolean()},
                 {"detail", OrNull(Text())},
                 {"outcome", Text()},
                 {"answer", Text()},
                 {"directives", OrNull(List(directive))},
                 {"selected", OrNull(directive)},
                 {"asked", OrNull(Texts())},
                 {"caveats", Texts()}});
}

// The status is a plain number and schemes a plain list, so both need a value even when asked is
// false: a number and, at the least, [].
Node ProxyChallenge() {
  return Object({{"endpoint", Text()},
                 {"named_by", Texts()},
                 {"asked", Boolean()},
                 {"detail", OrNull(Text())},
                 {"query", Text()},
                 {"status", Number()},
                 {"schemes", List(Object({{"scheme", Text()}, {"realm", Text()}}))},
                 {"carried_credentials", Boolean()},
                 {"caveats", Texts()}});
}

// Each of the ten bodies is nullable on its own. That exactly one is present, and that it is the
// one named by kind, cannot be expressed by a Node, so this shape alone also admits a finding with
// no body or with several. A new body has to be added here and in FindingOf at the same position.
Node Finding() {
  return Object(
      {{"kind", Text()},
       {"summary", Text()},
       {"source", Text()},
       {"environment_variable", OrNull(Object({{"name", Text()},
                                               {"value", OrNull(Text())},
                                               {"set", Boolean()},
                                               {"carried_credentials", Boolean()}}))},
       {"name_resolution", OrNull(Object({{"name", Text()},
                                          {"view", Text()},
                                          {"resolver", OrNull(Text())},
                                          {"query_type", OrNull(Text())},
                                          {"response_code", OrNull(Text())},
                                          {"no_answer", OrNull(Text())},
                                          {"addresses", Texts()},
                                          {"duration_ms", Number()},
                                          {"divergence", OrNull(Text())}}))},
       {"tcp_connect", OrNull(Object({{"address", Text()},
                                      {"port", Number()},
                                      {"outcome", Text()},
                                      {"duration_ms", Number()}}))},
       {"tls_handshake", OrNull(TLSHandshake())},
       {"trust_store", OrNull(TrustStore())},
       {"signing_authority",
        OrNull(Object({{"issuer", Text()},
                       {"leaf_fingerprint_sha256", Text()},
                       {"held_by", Text()},
                       {"trusting_stores", Texts()},
                       {"refusing_stores", Texts()},
                       {"caveat", Text()},
                       {"inspection",
                        OrNull(Object({{"product", Text()}, {"matched_attribute", Text()}}))}}))},
       {"proxy_stack", OrNull(ProxyStack())},
       {"stack_divergence", OrNull(Object({{"class", Text()}, {"stacks", Texts()}}))},
       {"pac_script", OrNull(PACScript())},
       {"proxy_challenge", OrNull(ProxyChallenge())}});
}

// The order of the keys mirrors Emit and the functions it calls. Where those use List, as for
// layers and notes, the list is plain here; where they use NullableList, as for findings, it is
// wrapped in OrNull. Likewise a text written through Optional or OptionalWord needs OrNull, or a
// report with that text empty would not fit its own schema.
Node Document() {
  return Object(
      {{"schema_version", Text()},
       {"tool", Object({{"name", Text()}, {"version", Text()}})},
       {"run",
        Object({{"started_at", Text()},
                {"duration_ms", Number()},
                {"target", Text()},
                {"privilege_level", Text()},
                {"platform",
                 Object({{"os", Text()}, {"arch", Text()}, {"container", OrNull(Boolean())}})},
                {"redacted", Boolean()},
                {"budget_exceeded", Boolean()}})},
       {"verdict", Object({{"status", Text()},
                           {"sentence", Text()},
                           {"layer", OrNull(Text())},
                           {"exit_code", Number()}})},
       {"layers", List(Object({{"id", Text()},
                               {"name", Text()},
                               {"status", Text()},
                               {"reason", OrNull(Text())},
                               {"detail", OrNull(Text())},
                               {"findings", OrNull(List(Finding()))}}))},
       {"notes", List(Object({{"kind", Text()},
                              {"layer", OrNull(Text())},
                              {"field", OrNull(Text())},
                              {"reason", OrNull(Text())},
                              {"detail", Text()}}))}});
}

}  // namespace nodes
}  // namespace

std::string_view String(Kind k) {
  switch (k) {
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
    case Kind::String:
      return "a string";
    case Kind::Number:
      return "a number";
    // Boolean has no case of its own, so a kind added to the enum would read as "a boolean" until
    // it is given one.
    default:
      return "a boolean";
  }
}

// Searches the fields one by one for an exact match. The pointer leads into this node's own
// Fields, so it holds only as long as they are neither changed nor destroyed; for nodes under
// Schema that is until the program ends.
const Node* Node::Field(std::string_view name) const {
  const auto it =
      std::find_if(Fields.begin(), Fields.end(), [&](const auto& f) { return f.first == name; });
  return it == Fields.end() ? nullptr : &it->second;
}

const Node& Schema() {
  // A local static is built on the first call, even when several threads arrive together, and does
  // not depend on the order in which globals of other files are set up.
  static const Node root = nodes::Document();
  return root;
}

}  // namespace vantrel::adapter::render
