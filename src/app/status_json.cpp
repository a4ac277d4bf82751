/*
 * Builds the status JSON by hand with fmt. List joins each array, Quoted escapes each string, and
 * one format call assembles the top-level object. The keys are the ones the status page's script
 * reads: worlds, services, players, rooms, frame minutes, top characters, save state and uptime.
 */
#include "app/status_json.h"

#include <fmt/format.h>

#include <chrono>

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += {'\\', char(c)};
    else if (c < 0x20 || c == '<' || c == '>' || c == '&') out += fmt::format("\\u{:04x}", c);
    else out += char(c);
  }
  return out + "\"";
}

// Items joined by commas inside brackets.
template <class TRange, class TFormat>
std::string List(const TRange& items, TFormat format) {
  std::string out = "[";
  for (const auto& item : items) {
    // A size above 1 means an item already follows the "[", so a comma is due.
    if (out.size() > 1) out += ",";
    out += format(item);
  }
  return out + "]";
}

}  // namespace

std::string FormatStatusJson(const TMonitorSnapshot& s) {
  std::string worlds = List(s.Worlds, [](const TMonitorSnapshot::TWorld& w) {
    // fmt writes bool as true or false, which are the JSON literals.
    return fmt::format(R"({{"id":{},"name":{},"up":{},"self":{}}})", w.ID, Quoted(w.Name), w.Up, w.Self);
  });
  std::string services = List(s.Services, [](const TMonitorSnapshot::TService& service) {
    return fmt::format(R"({{"name":{},"connections":{}}})", Quoted(service.Name), service.Connections);
  });
  std::string minutes = List(s.Frames.Minutes, [](const TFrameSummary& m) {
    return fmt::format(R"({{"frames":{},"mean_ms":{:.2f},"p99_ms":{:.1f},"longest_ms":{:.2f}}})", m.Frames, m.MeanMs,
                       m.P99Ms, m.LongestMs);
  });
  std::string top = List(s.TopCharacters, [](const TLevelRanking::TEntry& e) {
    return fmt::format(R"({{"name":{},"level":{}}})", Quoted(e.Name), e.Level);
  });
  // Since when and why the periodic save fails; null while it does not.
  std::string saveFailure = "null";
  // "since" is whole seconds of Since's time_since_epoch; the page multiplies it by 1000 to build
  // a Date.
  if (s.SaveFailure)
    saveFailure = fmt::format(R"({{"since":{},"reason":{},"passes":{}}})",
                              std::chrono::duration_cast<std::chrono::seconds>(s.SaveFailure->Since.time_since_epoch()).count(),
                              Quoted(s.SaveFailure->Reason), s.SaveFailure->Passes);
  // Doubled braces are literal braces in fmt. last_save_failed is true exactly when save_failure
  // is not null, and uptime is rounded to whole seconds.
  return fmt::format(
      R"({{"worlds":{},"services":{},"players_online":{},"wait_rooms":{},"episodes_running":{},)"
      R"("frame_minutes":{},"top_characters":{},"last_save_failed":{},"save_failure":{},"uptime_seconds":{:.0f}}})",
      worlds, services, s.PlayersOnline, s.WaitRooms, s.EpisodesRunning, minutes, top, s.SaveFailure.has_value(),
      saveFailure, s.UptimeSeconds);
}
