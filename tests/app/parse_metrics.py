#!/usr/bin/env python3
"""Reads a Prometheus text exposition on standard input with the reference parser and prints
what it understood: "TYPE <family> <type>" per family, then "<sample>{<k>=<v>,...} <value>" per
sample, labels sorted. Exits non-zero when the text does not parse."""
import sys

from prometheus_client.parser import text_string_to_metric_families

for family in text_string_to_metric_families(sys.stdin.read()):
    print(f"TYPE {family.name} {family.type}")
    for sample in family.samples:
        labels = ",".join(f"{k}={v}" for k, v in sorted(sample.labels.items()))
        print(f"{sample.name}{{{labels}}} {sample.value:g}")
