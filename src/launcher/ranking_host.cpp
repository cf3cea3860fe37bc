// Reading and checking the ranking host setting.
#include "launcher/ranking_host.h"

#include <cstdlib>
#include <sstream>

#include "platform/read_file.h"

namespace nova::launcher {

namespace {

// Picks the ranking host from the environment, the settings file or the default, in that order,
// and checks its form before anyone uses it. The checks accept a name or a bracketed IPv6 address,
// each with an optional port. They compare plain ASCII ranges, so the locale has no influence.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool valid_port(const std::string& p) {
  // Five digits at most keep strtol far from overflow; "65535" passes and "65536" fails the range
  // below.
  if (p.empty() || p.size() > 5) return false;
  for (char c : p)
    if (!is_digit(c)) return false;
  const long v = std::strtol(p.c_str(), nullptr, 10);
  return v >= 1 && v <= 65535;
}

// Dot-separated labels of letters, digits and inner hyphens (IPv4 addresses pass as names).
bool valid_name(const std::string& n) {
  if (n.empty() || n.size() > 253) return false;
  std::size_t label = 0;
  // The index runs one past the end so that the last label is checked like the others. An empty
  // label is refused first, which keeps n[i - 1] from being read at index 0.
  for (std::size_t i = 0; i <= n.size(); ++i) {
    if (i == n.size() || n[i] == '.') {
      if (label == 0 || label > 63 || n[i - 1] == '-') return false;
      label = 0;
      continue;
    }
    const char c = n[i];
    if (!(is_letter(c) || is_digit(c) || (c == '-' && label > 0))) return false;
    ++label;
  }
  return true;
}

bool valid_v6(const std::string& a) {
  if (a.size() < 2 || a.size() > 45) return false;
  int colons = 0;
  for (char c : a) {
    if (c == ':')
      ++colons;
    else if (!is_hex(c) && c != '.')
      return false;
  }
  return colons >= 2;
}

std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

bool is_valid_host(const std::string& t) {
  if (!t.empty() && t[0] == '[') {
    // For "[::1]:8080" close is 4, the address is "::1" and the rest ":8080".
    const std::size_t close = t.find(']');
    if (close == std::string::npos || !valid_v6(t.substr(1, close - 1))) return false;
    const std::string rest = t.substr(close + 1);
    return rest.empty() || (rest[0] == ':' && valid_port(rest.substr(1)));
  }
  const std::size_t colon = t.find(':');
  if (colon == std::string::npos) return valid_name(t);
  return valid_name(t.substr(0, colon)) && valid_port(t.substr(colon + 1));
}

RankingHost ranking_host_setting(const std::string& launcher_folder) {
  RankingHost r;
  if (const char* env = std::getenv(RANKING_HOST_VARIABLE)) {
    r.host = env;
    r.source = RANKING_HOST_VARIABLE;
  } else {
    // A settings file of one line or a few: anything larger, or no regular file, counts as absent.
    std::istringstream file(platform::read_regular_file(launcher_folder + "/" + SETTINGS_FILE, 64 * 1024).bytes);
    std::string line;
    r.source = "default";
    r.host = DEFAULT_RANKING_HOST;
    while (std::getline(file, line)) {
      line = trimmed(line);
      if (line.rfind("ranking_host", 0) != 0) continue;
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos || trimmed(line.substr(12, eq - 12)) != "") continue;
      r.host = trimmed(line.substr(eq + 1));
      r.source = SETTINGS_FILE;
    }
  }
  r.valid = is_valid_host(r.host);
  if (!r.valid) r.host.clear();
  return r;
}

std::string submission_url(const std::string& host) { return "http://" + host + SUBMISSION_PATH; }

}  // namespace nova::launcher
