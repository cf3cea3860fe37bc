// The ranking host the submission form posts to: a setting, checked before it goes into a page.
#pragma once
#include <string>

namespace nova::launcher {

// Used when neither the environment nor the settings file names a host.
constexpr const char* DEFAULT_RANKING_HOST = "localhost:8080";
constexpr const char* RANKING_HOST_VARIABLE = "NOVA_RANKING_HOST";
// Beside NOVAexec; its line "ranking_host=HOST[:PORT]" names the host (lines starting '#' are
// comments).
constexpr const char* SETTINGS_FILE = "NOVAexec.conf";
constexpr const char* SUBMISSION_PATH = "/~lumbra/nova-sa/add.cgi";

struct RankingHost {
  std::string host;    // as set, when valid
  std::string source;  // where it came from: the variable, the file or the default
  bool valid = false;
};

// "name", "name:port", "1.2.3.4:port" or "[v6 address]:port" (port 1..65535, optional): the
// authority of an http URL and nothing more, so the value cannot leave the form's action
// attribute or point the URL elsewhere.
bool is_valid_host(const std::string& text);

// The environment first, then the settings file in the launcher folder, then the default.
RankingHost ranking_host_setting(const std::string& launcher_folder);

std::string submission_url(const std::string& host);

}  // namespace nova::launcher
