/*
 * Renders a monitor snapshot as Prometheus text. Each family gets a HELP and a TYPE line, then its
 * samples, and every name is prefixed with morvane_. TMetricsWriter only appends to one string.
 * FormatMetrics fixes the order of the families and builds the labels, and per-service families
 * repeat one sample per service in snapshot order. Frame times arrive in ms and µs and go out in
 * seconds.
 */
#include "app/metrics_text.h"

#include <fmt/format.h>

namespace {

// Writes one metric family: its HELP and TYPE lines, then its samples.
class TMetricsWriter {
 public:
  void Family(const char* name, const char* type, const char* help) {
    // The name appears in both lines; help is written as given.
    FOut += fmt::format("# HELP morvane_{} {}\n# TYPE morvane_{} {}\n", name, help, name, type);
  }
  // labels: already formatted, e.g. service="login"; empty for none.
  void Sample(const std::string& name, const std::string& labels, double value) {
    FOut += "morvane_" + name;
    if (!labels.empty()) FOut += "{" + labels + "}";
    // fmt's {} prints the shortest text that reads back as the same double, e.g. 3.0 as 3 and
    // 0.033 as 0.033.
    FOut += fmt::format(" {}\n", value);
  }
  void Single(const char* name, const char* type, const char* help, double value) {
    Family(name, type, help);
    Sample(name, "", value);
  }
  // Moves the text out, so it is called once, last.
  std::string Take() { return std::move(FOut); }

 private:
  std::string FOut;
};

// A label's value escaped as the format requires (backslash, quote, newline).
std::string Label(const char* key, const std::string& value) {
  std::string escaped;
  // A backslash or quote gets a backslash before it, and a newline becomes the two characters \n:
  // a"b gives a\"b.
  for (char c : value) {
    if (c == '\\' || c == '"') escaped += '\\';
    if (c == '\n') escaped += "\\n";
    else escaped += c;
  }
  return fmt::format("{}=\"{}\"", key, escaped);
}

std::string ServiceLabel(const TMonitorSnapshot::TService& s) { return Label("service", s.Name); }

}  // namespace

std::string FormatMetrics(const TMonitorSnapshot& snapshot) {
  TMetricsWriter w;
  w.Family("connections_open", "gauge", "Connections open on each service.");
  for (const auto& s : snapshot.Services) w.Sample("connections_open", ServiceLabel(s), s.Connections);
  w.Single("players_online", "gauge", "Characters playing in a world service.", snapshot.PlayersOnline);
  w.Single("accounts_loaded", "gauge", "Accounts in the world's list (on a shared store: those it holds).",
           snapshot.AccountsLoaded);
  w.Single("wait_rooms", "gauge", "Wait rooms open.", snapshot.WaitRooms);
  w.Single("episodes_running", "gauge", "Episode instances running.", snapshot.EpisodesRunning);

  // Frame times, in seconds as the format's base unit; the 33 ms bucket is the frame budget.
  const TFrameStats::TFigures& f = snapshot.Frames;
  w.Family("frame_seconds", "histogram", "Time the frame loop took per frame.");
  // Bounds go out in seconds: 5 ms as 0.005, 33 as 0.033, 1000 as 1. The counts are already
  // cumulative from Figures.
  for (size_t i = 0; i < f.Buckets.size(); ++i)
    w.Sample("frame_seconds_bucket", Label("le", fmt::format("{}", TFrameStats::kBucketsMs[i] / 1000.0)),
             double(f.Buckets[i]));
  // +Inf carries the total count, which includes frames over 1000 ms that no bound counted.
  w.Sample("frame_seconds_bucket", Label("le", "+Inf"), double(f.Count));
  // Microseconds are divided by 1e6: 1,500,000 µs gives 1.5.
  w.Sample("frame_seconds_sum", "", double(f.SumMicros) / 1e6);
  w.Sample("frame_seconds_count", "", double(f.Count));
  w.Single("frames_over_budget_total", "counter", "Frames that took longer than the 33 ms budget.",
           double(f.OverBudget));

  struct TNetFamily {
    const char* Name;
    const char* Help;
    // A pointer to a TNetFigures member, so one loop writes all four counter families, each with
    // one sample per service.
    uint64_t TNetFigures::*Field;
  };
  static constexpr TNetFamily kNet[] = {
      {"messages_received_total", "Messages received from clients.", &TNetFigures::MessagesIn},
      {"messages_sent_total", "Messages queued to clients.", &TNetFigures::MessagesOut},
      {"received_bytes_total", "Bytes of whole messages received from clients.", &TNetFigures::BytesIn},
      {"sent_bytes_total", "Bytes written to clients.", &TNetFigures::BytesOut},
  };
  for (const TNetFamily& family : kNet) {
    w.Family(family.Name, "counter", family.Help);
    for (const auto& s : snapshot.Services) w.Sample(family.Name, ServiceLabel(s), double(s.Net.*family.Field));
  }
  w.Family("connections_closed_by_limit_total", "counter", "Connections closed or refused by a connection limit.");
  // Each sample has two labels joined by a comma, service and limit, with ClosedBy indexed like
  // kCloseLimitNames.
  for (const auto& s : snapshot.Services)
    for (size_t i = 0; i < kCloseLimitNames.size(); ++i)
      w.Sample("connections_closed_by_limit_total", ServiceLabel(s) + "," + Label("limit", kCloseLimitNames[i]),
               double(s.Net.ClosedBy[i]));

  w.Single("logins_total", "counter", "Authentications that succeeded.", double(snapshot.Logins.Succeeded));
  w.Family("login_failures_total", "counter", "Authentications refused, by result code.");
  // One sample per entry of Failed, labelled with its result code.
  for (const auto& [code, count] : snapshot.Logins.Failed) w.Sample("login_failures_total", Label("code", code), double(count));

  const TSaveFigures& save = snapshot.Saves;
  w.Single("save_passes_total", "counter", "Save passes finished, failed ones included.", double(save.Passes));
  w.Single("save_failures_total", "counter", "Save passes that failed.", double(save.Failures));
  w.Single("save_seconds_total", "counter", "Time spent in save passes.", save.Seconds);
  w.Single("save_last_seconds", "gauge", "Duration of the last save pass.", save.LastSeconds);
  // The flag goes out as 1 or 0.
  w.Single("save_last_failed", "gauge", "1 while the periodic save fails, until a pass succeeds.",
           snapshot.SaveFailure ? 1 : 0);

  w.Single("resident_memory_bytes", "gauge", "Resident memory of the process.", double(snapshot.ResidentBytes));
  w.Single("uptime_seconds", "gauge", "Time since the server became ready.", snapshot.UptimeSeconds);
  return w.Take();
}
