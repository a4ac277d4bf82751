#include "app/status_page.h"

namespace {

// Must match the text in kPage character for character, since StatusPage searches for exactly this
// string.
constexpr const char* kPlaceholder = "/*STATUS*/null";

// The plot's top is the larger of 40 ms and the longest minute, so the dashed 33 ms line always
// lies inside it; with a longest of 80, the grid lines fall at 0, 40 and 80. Minutes spread evenly
// across the width, and a single minute is drawn at the right edge. Names and reasons go in
// through textContent, so they are never parsed as HTML.
constexpr const char* kPage = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Server status</title>
<style>
  body { font-family: sans-serif; margin: 24px; color: #222; background: #f6f7f9; }
  h1 { font-size: 20px; margin: 0 0 12px; }
  h2 { font-size: 15px; margin: 20px 0 8px; color: #444; }
  .worlds span { display: inline-block; margin: 0 8px 8px 0; padding: 4px 10px; border-radius: 12px; background: #fff; border: 1px solid #ccd; }
  .up::before { content: "\25CF "; color: #2a2; }
  .down::before { content: "\25CF "; color: #c22; }
  .figures { display: flex; gap: 12px; flex-wrap: wrap; }
  .figure { background: #fff; border: 1px solid #ccd; border-radius: 6px; padding: 10px 16px; min-width: 120px; }
  .figure b { display: block; font-size: 26px; }
  .figure small { color: #666; }
  svg { background: #fff; border: 1px solid #ccd; border-radius: 6px; }
  table { border-collapse: collapse; background: #fff; }
  td, th { border: 1px solid #ccd; padding: 4px 12px; text-align: left; }
  .alert { color: #fff; background: #c22; padding: 6px 10px; border-radius: 4px; display: none; }
</style>
</head>
<body>
<h1>Server status</h1>
<div class="worlds" id="worlds"></div>
<p class="alert" id="save-alert"></p>
<div class="figures">
  <div class="figure"><small>Players online</small><b id="players">-</b></div>
  <div class="figure"><small>Wait rooms</small><b id="rooms">-</b></div>
  <div class="figure"><small>Episodes running</small><b id="episodes">-</b></div>
</div>
<h2>Frame times, last hour (ms per minute: mean, longest; dashed: the 33 ms budget)</h2>
<svg id="plot" width="640" height="200" viewBox="0 0 640 200" role="img" aria-label="frame times"></svg>
<h2>Top characters by level</h2>
<table><thead><tr><th>#</th><th>Name</th><th>Level</th></tr></thead><tbody id="top"></tbody></table>
<script>
"use strict";
const initial = /*STATUS*/null;
const NS = "http://www.w3.org/2000/svg";

function text(id, value) { document.getElementById(id).textContent = value; }

function svgElement(name, attributes) {
  const e = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
}

function plot(minutes) {
  const svg = document.getElementById("plot");
  svg.replaceChildren();
  const W = 640, H = 200, left = 40, bottom = 20, top = 10;
  const highest = Math.max(40, ...minutes.map(m => m.longest_ms));
  const x = i => left + (W - left - 10) * (minutes.length < 2 ? 1 : i / (minutes.length - 1));
  const y = ms => H - bottom - (H - bottom - top) * ms / highest;
  for (const ms of [0, highest / 2, highest]) {
    svg.append(svgElement("line", {x1: left, x2: W - 10, y1: y(ms), y2: y(ms), stroke: "#eee"}));
    const label = svgElement("text", {x: 4, y: y(ms) + 4, "font-size": 11, fill: "#666"});
    label.textContent = ms.toFixed(0);
    svg.append(label);
  }
  svg.append(svgElement("line", {x1: left, x2: W - 10, y1: y(33), y2: y(33), stroke: "#c22", "stroke-dasharray": "4 3"}));
  const series = [["longest_ms", "#e90", "longest"], ["mean_ms", "#26c", "mean"]];
  for (const [key, colour, name] of series) {
    const points = minutes.map((m, i) => x(i).toFixed(1) + "," + y(m[key]).toFixed(1)).join(" ");
    svg.append(svgElement("polyline", {points, fill: "none", stroke: colour, "stroke-width": 2, "data-series": name}));
  }
  const caption = svgElement("text", {x: left, y: H - 4, "font-size": 11, fill: "#666"});
  caption.textContent = minutes.length ? minutes.length + " min" : "no full minute yet";
  svg.append(caption);
}

function show(status) {
  const worlds = document.getElementById("worlds");
  worlds.replaceChildren(...status.worlds.map(w => {
    const e = document.createElement("span");
    e.className = w.up ? "up" : "down";
    e.textContent = w.name + " (" + w.id + ")" + (w.up ? " up" : " down");
    return e;
  }));
  text("players", status.players_online);
  text("rooms", status.wait_rooms);
  text("episodes", status.episodes_running);
  const alert = document.getElementById("save-alert");
  const failure = status.save_failure;
  alert.style.display = failure ? "block" : "none";
  alert.textContent = failure ? "The periodic save fails since " + new Date(failure.since * 1000).toLocaleString() +
      " (" + failure.passes + " passes): " + failure.reason : "";
  plot(status.frame_minutes);
  document.getElementById("top").replaceChildren(...status.top_characters.map((c, i) => {
    const row = document.createElement("tr");
    for (const value of [i + 1, c.name, c.level]) {
      const cell = document.createElement("td");
      cell.textContent = value;
      row.append(cell);
    }
    return row;
  }));
}

show(initial);
setInterval(() => {
  fetch("status.json", {cache: "no-store"}).then(r => r.json()).then(show).catch(() => {
    for (const e of document.querySelectorAll("#worlds span")) e.className = "down";
  });
}, 10000);
</script>
</body>
</html>
)PAGE";

}  // namespace

std::string StatusPage(const std::string& statusJson) {
  std::string page = kPage;
  // Only the first occurrence is replaced, and the JSON text is inserted as is.
  page.replace(page.find(kPlaceholder), std::string(kPlaceholder).size(), statusJson);
  return page;
}
