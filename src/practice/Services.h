#pragma once

namespace kest::db {
class Database;
class DiagnosticLog;
}
namespace kest::platform {
class Prompter;
class Clock;
class Desktop;
class HttpClient;
class SystemInfo;
}

namespace kest::practice {

class WorkstationSettings;
struct Session;

// What a routine of the domain may reach: the connection, the two settings
// stores' file, the user, the outside world and the run's shared values. The
// program fills it with the real things, tests with fakes.
struct Services {
    db::Database &db;
    WorkstationSettings &workstation;
    platform::Prompter &prompter;
    platform::Clock &clock;
    platform::Desktop &desktop;
    platform::HttpClient &http;
    platform::SystemInfo &system;
    db::DiagnosticLog &log;
    Session &session;
};

} // namespace kest::practice
