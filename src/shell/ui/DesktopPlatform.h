#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/SystemInfo.h"
#include "platform/ui/MessageBoxPrompter.h"
#include "shell/ui/StartUpFlow.h"

namespace kest::shell {

// The real outside world of the desktop program: message boxes, the system
// clock, the desktop's programs and browser, HTTP and the computer's name.
struct DesktopPlatform {
    // The log hears of a computer without a host name.
    explicit DesktopPlatform(const db::DiagnosticLog &log = db::DiagnosticLog()) : system(log) {}

    platform::MessageBoxPrompter prompter;
    platform::SystemClock clock;
    platform::QtDesktop desktop;
    platform::QtHttpClient http;
    platform::HostSystemInfo system;

    Platform platform() { return {prompter, clock, desktop, http, system}; }
};

} // namespace kest::shell
