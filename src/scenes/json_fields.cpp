#include "scenes/json_fields.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace hy::json_fields {

namespace {

std::string Bound(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return fmt::format("{:.0f}", v);
  return fmt::format("{:.7g}", static_cast<float>(v));  // the bounds are floats: 2.8, not 2.79999
}

}  // namespace

std::string RangeText(double min, double max) {
  return Bound(min) + " to " + Bound(max);
}

float Fields::NumberIn(const nlohmann::json& v, const std::string& field, float min,
                       float max) const {
  // Compared as the file's own double, so that 1e300 is out of range rather than infinity.
  if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max))
    Fail(field, "must be a number from " + RangeText(min, max));
  return static_cast<float>(v.get<double>());
}

int Fields::IntegerIn(const nlohmann::json& v, const std::string& field, int min, int max) const {
  bool ok = false;
  if (v.is_number_unsigned()) {
    ok = v.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(min, 0)) &&
         v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::max(max, 0)) && max >= 0;
  } else if (v.is_number_integer()) {
    ok = v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
  } else if (v.is_number_float()) {
    // 15000.0 is a whole number; 2.5 is not.
    double d = v.get<double>();
    ok = d >= min && d <= max && d == std::floor(d);
  }
  if (!ok) Fail(field, "must be a whole number from " + RangeText(min, max));
  return v.is_number_float() ? static_cast<int>(v.get<double>())
                             : static_cast<int>(v.get<std::int64_t>());
}

namespace {

// Where the parser met a number too large for a double (such as 1e400).
struct Overflow {
  bool found = false;
  size_t end = 0;  // characters read up to the end of the number
  std::string token;
};

// The library's own document builder, except that a number overflow is noted instead of thrown.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  DocumentBuilder(nlohmann::json& doc, Overflow& overflow)
      : json_sax_dom_parser(doc, true), overflow_(&overflow) {}
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    if (ex.id != 406) return json_sax_dom_parser::parse_error(position, token, ex);
    *overflow_ = {true, position, token};
    return false;
  }

 private:
  Overflow* overflow_;
};

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw DataError(file.string() + ": cannot be read (a folder, not a file)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot be read");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    throw DataError(file.string() + ": cannot be read (" + e.what() + ")");
  }
  if (in.bad()) throw DataError(file.string() + ": cannot be read");
  // A number beyond a double is read as the largest one, so that the field's own range check
  // names the field and its range; a file full of them gives up with a plain message.
  for (int overflows = 0; overflows <= 64; ++overflows) {
    nlohmann::json doc;
    Overflow overflow;
    try {
      DocumentBuilder builder(doc, overflow);
      if (nlohmann::json::sax_parse(text, &builder)) return doc;
    } catch (const nlohmann::json::exception& e) {
      throw DataError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    size_t length = overflow.token.size();
    if (!overflow.found || overflow.end < length ||
        text.compare(overflow.end - length, length, overflow.token) != 0)
      break;
    text.replace(overflow.end - length, length,
                 overflow.token[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308");
  }
  throw DataError(file.string() + ": holds numbers too large to read");
}

}  // namespace hy::json_fields
