#include "platform/sheet_data/sheet_json.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/exceptions.h"

namespace flipstrip {

namespace {

using Json = nlohmann::ordered_json;

// Builds the document from the parser's events, as nlohmann's own builder does, but appends each
// object member without looking for an earlier one of its name.
class InOrderBuilder {
 public:
  explicit InOrderBuilder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value) != nullptr; }
  bool string(Json::string_t& value) { return Put(std::move(value)) != nullptr; }
  // JSON text has no binary values; only the binary formats' parsers report them.
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    refusal_ = Refusal::kSheetSyntax;
    return false;
  }

  // Why the parse stopped, when it stopped early.
  Refusal Stopped() const { return refusal_; }

 private:
  // The value put in its place: the root, the next element of the open array, or the open
  // object's member of the last key. Only the open containers are held by address: each is the
  // last of its parent's values, and the parent grows only once it is closed.
  Json* Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      auto& elements = *parent.get_ptr<Json::array_t*>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    auto& members = static_cast<Json::object_t::Container&>(*parent.get_ptr<Json::object_t*>());
    members.emplace_back(std::move(key_), std::move(value));
    return &members.back().second;
  }

  bool Open(Json&& container) {
    if (open_.size() == kMaxSheetJsonDepth) {
      refusal_ = Refusal::kSheetTooDeep;
      return false;
    }
    open_.push_back(Put(std::move(container)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;
  Json::string_t key_;
  Refusal refusal_ = Refusal::kSheetSyntax;
};

}  // namespace

nlohmann::ordered_json ParseSheetJson(std::span<const std::uint8_t> text) {
  Json root;
  InOrderBuilder builder(root);
  if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) Refuse(builder.Stopped());
  return root;
}

}  // namespace flipstrip
