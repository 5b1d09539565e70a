#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "platform/prefs/sqlite_pref_store.h"

namespace hy {

namespace {

constexpr const char* kUsageText =
    "usage: haulyard prefs list | get KEY | set KEY int|float|text VALUE | delete-all "
    "[--data-dir DIR]";

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

const char* TypeName(const PrefStore::Value& value) {
  static constexpr const char* kNames[] = {"int", "float", "text"};
  return kNames[value.index()];
}

// Floats print in the shortest form that reads back as the same float.
std::string FormatValue(const PrefStore::Value& value) {
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

// One entry per line, so a text that holds a tab or a line break is escaped in `list`.
std::string Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// from_chars reads no leading '+', which people type: one is accepted in front of a number.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// The whole text must be the number: "12abc", " 12" and "" are refused, as is anything outside
// the type's range or, for floats, not finite (the game never stores NaN or infinity on purpose).
std::optional<PrefStore::Value> ParseValue(const std::string& type, const std::string& text,
                                           std::string& error) {
  std::string_view digits = WithoutPlus(text);
  const char* first = digits.data();
  const char* last = first + digits.size();
  if (type == "int") {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
      error = fmt::format("'{}' is outside the int range {}..{}", text,
                          std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    } else if (ec != std::errc() || end != last) {
      error = fmt::format("'{}' is not a whole number", text);
    } else {
      return value;
    }
    return std::nullopt;
  }
  if (type == "float") {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
      error = fmt::format("'{}' is outside the float range", text);
    } else if (ec != std::errc() || end != last) {
      error = fmt::format("'{}' is not a number", text);
    } else if (!std::isfinite(value)) {
      error = fmt::format("'{}' is not a finite number", text);
    } else {
      return value;
    }
    return std::nullopt;
  }
  if (type == "text") return text;
  error = fmt::format("unknown type '{}' (use int, float or text)", type);
  return std::nullopt;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
  std::filesystem::path folder = dataDir;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 == args.size()) {
        err << "haulyard prefs: --data-dir needs a folder\n" << kUsageText << '\n';
        return kUsage;
      }
      folder = args[++i];
    } else if (args[i].rfind("--data-dir=", 0) == 0) {
      folder = args[i].substr(std::string_view("--data-dir=").size());
    } else {
      words.push_back(args[i]);
    }
  }

  const std::string command = words.empty() ? std::string() : words[0];
  const size_t expected = command == "get" ? 2 : command == "set" ? 4 : 1;
  if (command != "list" && command != "get" && command != "set" && command != "delete-all") {
    err << (command.empty() ? std::string("haulyard prefs: which command?")
                            : fmt::format("haulyard prefs: unknown command '{}'", command))
        << '\n'
        << kUsageText << '\n';
    return kUsage;
  }
  if (words.size() != expected) {
    err << fmt::format("haulyard prefs {}: expected {} argument(s), got {}", command, expected - 1,
                       words.size() - 1)
        << '\n'
        << kUsageText << '\n';
    return kUsage;
  }

  // A bad value is refused before the store is opened, so it cannot change anything.
  std::optional<PrefStore::Value> newValue;
  if (command == "set") {
    std::string error;
    newValue = ParseValue(words[2], words[3], error);
    if (!newValue) {
      err << "haulyard prefs set: " << error << '\n';
      return kUsage;
    }
  }

  SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(folder);
  for (const std::string& message : opened.messages)
    err << "haulyard prefs: " << message << '\n';
  if (opened.store == nullptr) {
    err << "haulyard prefs: cannot open the preference store: " << opened.error << '\n';
    return kFailed;
  }
  SqlitePrefStore& store = *opened.store;

  int code = kOk;
  if (command == "list") {
    for (const auto& [key, value] : store.Entries()) {
      out << Escape(key) << '\t' << TypeName(value) << '\t' << Escape(FormatValue(value)) << '\n';
    }
  } else if (command == "get") {
    std::optional<PrefStore::Value> value = store.GetValue(words[1]);
    if (!value) {
      err << fmt::format("haulyard prefs get: no key '{}' in the store", words[1]) << '\n';
      code = kFailed;
    } else {
      out << FormatValue(*value) << '\n';
    }
  } else if (command == "set") {
    store.SetValue(words[1], std::move(*newValue));
  } else {
    store.DeleteAll();
  }

  if (!store.Close()) {
    err << "haulyard prefs: " << store.LastError() << '\n';
    return kFailed;
  }
  // Only news for a command that changed the store; list and get would repeat it forever.
  if (command != "list" && command != "get" && !store.BackupNote().empty()) {
    err << "haulyard prefs: " << store.BackupNote() << '\n';
  }
  return code;
}

}  // namespace hy
