#!/usr/bin/env python3
"""Turns the merged coverage profiles of tools/coverage.sh into one Markdown report: for the test
suite and for each fuzz harness, the lines and branches reached in each layer of src/, then the
request handlers (the session methods the services' handler tables name) that no harness runs."""
import argparse
import json
import pathlib
import re
import subprocess

LAYERS = ["base", "protocol", "net", "data", "store", "world", "places", "commands", "services", "app"]
HANDLER = re.compile(r"&(T\w+Session)::(\w+)")


def summary(profile, objects):
    """Per-file line and branch counts of the programs under one profile."""
    first, *rest = objects
    command = ["llvm-cov", "export", "-summary-only", f"-instr-profile={profile}", first]
    for other in rest:
        command += ["-object", other]
    files = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)["data"][0]["files"]
    return {f["filename"]: f["summary"] for f in files}


def by_layer(source, files):
    totals = {layer: [0, 0, 0, 0] for layer in LAYERS}
    for name, s in files.items():
        path = pathlib.Path(name)
        try:
            parts = path.resolve().relative_to(source / "src").parts
        except ValueError:
            continue
        if parts[0] in totals:
            t = totals[parts[0]]
            t[0] += s["lines"]["covered"]
            t[1] += s["lines"]["count"]
            t[2] += s["branches"]["covered"]
            t[3] += s["branches"]["count"]
    return totals


def percent(part, whole):
    return f"{100.0 * part / whole:.1f} %" if whole else "-"


def table(title, totals):
    out = [f"### {title}", "", "| layer | lines | branches |", "|---|---|---|"]
    all_totals = [0, 0, 0, 0]
    for layer in LAYERS:
        t = totals[layer]
        all_totals = [a + b for a, b in zip(all_totals, t)]
        out.append(f"| {layer} | {t[0]}/{t[1]} ({percent(t[0], t[1])}) | {t[2]}/{t[3]} ({percent(t[2], t[3])}) |")
    a = all_totals
    out.append(f"| all | {a[0]}/{a[1]} ({percent(a[0], a[1])}) | {a[2]}/{a[3]} ({percent(a[2], a[3])}) |")
    return out + [""]


def handlers(source):
    """Every session method a service's handler table names, as Class::Method."""
    found = set()
    for cpp in (source / "src" / "services").rglob("*.cpp"):
        for cls, method in HANDLER.findall(cpp.read_text(encoding="utf-8")):
            found.add(f"{cls}::{method}")
    return found


def functions_run(profile):
    """The demangled names (without parameters) of the functions the profile saw run."""
    shown = subprocess.run(["llvm-profdata", "show", "-all-functions", profile], check=True,
                           capture_output=True, text=True).stdout
    run, name = set(), None
    for line in shown.splitlines():
        line = line.strip()
        if line.endswith(":") and not line.startswith(("Hash", "Counters", "Function count", "Instrumentation")):
            name = re.sub(r"^.*:(?=_Z)", "", line[:-1])  # a file-local function carries its file
        elif line.startswith("Function count:") and name and int(line.split(":")[1]) > 0:
            run.add(name)
    demangled = subprocess.run(["llvm-cxxfilt"], input="\n".join(run), check=True, capture_output=True,
                               text=True).stdout.splitlines()
    return {re.sub(r"\(.*$", "", d) for d in demangled}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--build", type=pathlib.Path, required=True)
    parser.add_argument("--suite-programs", required=True)
    parser.add_argument("--harnesses", required=True)
    args = parser.parse_args()
    profiles = args.build / "profiles"
    source = args.source.resolve()

    out = ["## Coverage", ""]
    suite = summary(profiles / "suite.profdata", args.suite_programs.split())
    out += table("The test suite", by_layer(source, suite))
    reached = set()
    for harness in args.harnesses.split():
        profile = profiles / f"{harness}.profdata"
        out += table(harness, by_layer(source, summary(profile, [str(args.build / "bin" / harness)])))
        reached |= functions_run(profile)
    missed = sorted(handlers(source) - reached)
    out += ["### Request handlers no harness reaches", ""]
    out += [f"- `{name}`" for name in missed] or ["(none)"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
