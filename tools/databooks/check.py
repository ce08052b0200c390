#!/usr/bin/env python3
"""Quick self-check of the Ship A and teaching-sheet tables in data/.

Reads the CSV files as written (no engine) and checks the figures the books are
known by, with linear interpolation and half-up rounding to the printed
decimals, as an examiner reads them.  The ctest suite
tests/stability/test_databooks_shipA.cpp checks the same through the engine's
own data layer; this script is for a quick run after regenerating.

    python3 tools/databooks/check.py         exit status 0 when every check holds
    python3 tools/databooks/check.py --grain also report how the grain moment table
                                             stands against the grain criteria (slow;
                                             a report, not a check)
"""

import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data")
sys.path.insert(0, HERE)

import judge  # noqa: E402
from csvout import round_half_up  # noqa: E402

FAILS = []


def check(cond, what):
    if not cond:
        FAILS.append(what)
        print("FAIL " + what)


def load(name):
    with open(os.path.join(DATA, name + ".csv"), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    header, body = rows[0], rows[1:]
    cols = {h: [r[i] for r in body] for i, h in enumerate(header)}
    dec = {}
    for h, cells in cols.items():
        d = [len(c.split(".")[1]) if "." in c else 0 for c in cells if re.match(r"^-?\d+(\.\d+)?$", c)]
        if d:
            dec[h] = max(d)
    return header, cols, dec


def num(cells):
    return [float(c) if c != "" else None for c in cells]


def interp(cols, arg, value, col):
    xs, ys = num(cols[arg]), num(cols[col])
    for i in range(len(xs) - 1):
        a, b = xs[i], xs[i + 1]
        if min(a, b) <= value <= max(a, b):
            f = (value - a) / (b - a)
            return ys[i] + f * (ys[i + 1] - ys[i])
    raise ValueError(f"{value} outside {arg}")


def read_table(name):
    return judge.Printed.from_csv(os.path.join(DATA, name + ".csv"))


def kn_angles(kn):
    return [float(re.match(r"kn_(\d+)deg_m", n).group(1)) for n in kn.names[1:]]


def grain_report():
    """How each printed grain moment stands against the largest moment the grain
    criteria allow on the book's own KN, hydrostatics and heel angles."""
    kn, hydro = read_table("shipA_kn_values"), read_table("shipA_hydrostatics")
    heel = read_table("shipA_angle_of_heel_data")
    angles = kn_angles(kn)
    moments = read_table("shipA_grain_max_permissible_heeling_moments")
    vcgs = [float(re.search(r"_(\d+\.\d+)m$", n).group(1)) for n in moments.names[1:]]
    above = none = 0
    for row in moments.rows:
        w = row[0]
        kns = kn.row_at("displacement_t", w)[1:]
        km = hydro.at("displacement_sw_t", w, "kmt_m")
        flood = heel.at("displacement_t", w, "angle_of_flooding_deg")
        deck = heel.at("displacement_t", w, "angle_deck_edge_immersion_deg")
        line = []
        for v, cell in zip(vcgs, row[1:]):
            allowed = judge.largest(
                lambda m: judge.grain_ok(angles, kns, v, km, m, w, deck, flood), 1e-6, 4.0 * w)
            allowed = int(allowed) if allowed >= 1.0 else None
            if allowed is None:
                none += 1
            if cell is not None and (allowed is None or cell > allowed):
                above += 1
            line.append("-" if allowed is None else str(allowed))
        print(f"grain criteria allow at {w:.0f} t: " + " ".join(line))
    print(f"grain moments: {above} of {len(moments.rows) * len(vcgs)} printed cells above what the "
          f"criteria allow; {none} cells where they allow no moment")


ERRATA_SOURCE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "stability", "tables", "errata.cpp")


def errata_entries():
    """The grain and KN entries of the engine's list of misprints, as written there:
    heeling(displacement, "vcg", printed, fits, {row left, right}, {column above, below})
    and kn(draught, "column", printed, fits, note)."""
    with open(ERRATA_SOURCE, encoding="utf-8") as f:
        text = f.read()
    heeling = [(int(w), float(v), int(p), int(fit), (int(a), int(b)), (int(u), int(d)))
               for w, v, p, fit, a, b, u, d in re.findall(
                   r'heeling\((\d+), "(\d+\.\d)", (\d+), (\d+), \{(\d+), (\d+)\}, \{(\d+), (\d+)\}\)', text)]
    kn = [(float(t), col, float(p), float(fit))
          for t, col, p, fit in re.findall(r'kn\((\d+\.\d+), "(kn_\d+deg_m)", ([\d.]+), ([\d.]+),', text)]
    return heeling, kn


def check_errata():
    """Every stated fit is true: each grain misprint's neighbours are the regenerated
    table's, the fit is the moment the generator forms at the cell, and the printed
    figure is the one the table keeps, far from every fit; each Ship B KN misprint's
    fit is the generator's cell with the misprints set right."""
    import shipA
    import shipB
    heeling, kn = errata_entries()
    check(len(heeling) == len(shipA.GRAIN_MISPRINTS) == 3, "three grain errata")
    check(len(kn) == len(shipB.KN_MISPRINTS) == 9, "nine KN errata")
    h, c, d = load("shipA_grain_max_permissible_heeling_moments")
    ws = num(c["displacement_t"])
    kept = {(w, v): p for w, v, p in shipA.GRAIN_MISPRINTS}
    for w, v, printed, fit, (left, right), (above, below) in heeling:
        col = f"max_heeling_moment_tm_at_virtual_vcg_{v:.1f}m"
        i = ws.index(w)
        vals = num(c[col])
        check(kept.get((float(w), v)) == printed, f"grain misprint {w} {v} is the generator's kept cell")
        check(vals[i] == printed, f"grain misprint {w} {v} printed {printed}")
        check((num(c[f"max_heeling_moment_tm_at_virtual_vcg_{v - 0.1:.1f}m"])[i],
               num(c[f"max_heeling_moment_tm_at_virtual_vcg_{v + 0.1:.1f}m"])[i]) == (left, right),
              f"grain misprint {w} {v}: row neighbours {left}, {right}")
        check((vals[i - 1], vals[i + 1]) == (above, below) and ws[i - 1] == w - 1000 and ws[i + 1] == w + 1000,
              f"grain misprint {w} {v}: column neighbours {above}, {below}")
        check(shipA.grain_moment(float(w), v) == fit, f"grain misprint {w} {v}: the generator forms {fit}")
        for other in (fit, (left + right) / 2, (above + below) / 2):
            check(abs(printed - other) > 0.05 * other, f"grain misprint {w} {v} fits {other}")
    fitted = judge.Printed(*shipB.kn_values(as_printed=False))
    printed = read_table("shipB_kn_values")

    def cell(table, t, col):
        return table.at("draught_m", t, col)
    for t, col, p, fit in kn:
        check(abs(cell(fitted, t, col) - fit) < 5e-4, f"KN misprint {t} {col}: the fit {fit}")
        check(abs(cell(printed, t, col) - p) < 5e-4, f"KN misprint {t} {col}: printed {p}")
    # what the notes say of the cells around them
    check(abs(cell(fitted, 12.5, "kn_40deg_m") - 8.687) < 5e-4 and abs(cell(fitted, 12.8, "kn_40deg_m") - 8.589) < 5e-4
          and abs(cell(printed, 12.8, "kn_40deg_m") - 8.589) < 5e-4, "the 40 degree column above runs 8.687 to 8.589")
    for t in (12.9, 13.0, 13.1, 13.2):
        check(abs(cell(printed, t - 0.1, "kn_80deg_m") - cell(printed, t, "kn_80deg_m") - 0.090) < 5e-4
              and abs(cell(fitted, t - 0.1, "kn_80deg_m") - cell(fitted, t, "kn_80deg_m") - 0.009) < 5e-4,
              f"the 80 degree step at {t} printed 0.090 where the column steps 0.009")
    check(cell(printed, 13.2, "kn_30deg_m") == cell(printed, 13.1, "kn_30deg_m")
          and abs(cell(fitted, 13.1, "kn_30deg_m") - cell(fitted, 13.2, "kn_30deg_m") - 0.027) < 5e-4,
          "the 30 degree cell at 13.2 duplicates 13.1 where the column steps 0.027")


def main():
    # --- file format
    for name in sorted(os.listdir(DATA)):
        if not name.endswith(".csv") or not (name.startswith("shipA_") or name.startswith("dud")
                                             or name.startswith("viro")):
            continue
        header, cols, dec = load(name[:-4])
        for h in header:
            check(re.match(r"^[a-z][a-z0-9_.]*$", h) is not None, f"{name}: header {h}")
        first = cols[header[0]]
        if header[0] in dec:
            xs = num(first)
            steps = [b - a for a, b in zip(xs, xs[1:])]
            check(all(s > 0 for s in steps) or all(s < 0 for s in steps), f"{name}: argument monotonic")

    # --- Ship A hydrostatics
    h, c, d = load("shipA_hydrostatics")
    dr = num(c["draught_m"])
    W = num(c["displacement_sw_t"])
    i10 = dr.index(10.0)
    check(W[i10] == 21789, "W(10.00) = 21789")
    check(abs(interp(c, "displacement_sw_t", 21789, "draught_m") - 10.0) <= 0.002, "TMD 10.000")
    lcb = interp(c, "displacement_sw_t", 21789, "lcb_foap_m")
    check(68.705 <= lcb <= 68.715, f"LCB(21789) {lcb}")
    check(round_half_up(interp(c, "draught_m", 8.867, "displacement_sw_t"), 0) == 19006, "W summer 19006")
    check(round_half_up(interp(c, "draught_m", 8.867, "tpc_sw_t_per_cm"), 2) == 24.28, "TPC summer 24.28")
    check(round_half_up(interp(c, "draught_m", 8.867, "cb"), 4) == 0.7437, "Cb summer 0.7437")
    check(d["kmt_m"] == 2, "KM 2 dp")
    lcf55 = interp(c, "draught_m", 5.5, "lcf_foap_m")
    lcf57 = interp(c, "draught_m", 5.7, "lcf_foap_m")
    check(lcf55 > 68.75 > lcf57, f"LCF crosses midships 5.5-5.7 ({lcf55}, {lcf57})")
    check(min(W) <= 3100 and max(W) < 24000, "Ship A range")
    tpc = num(c["tpc_sw_t_per_cm"])
    for i in range(len(W) - 1):
        dw = W[i] - W[i + 1]
        est = 0.5 * (tpc[i] + tpc[i + 1]) * 10.0
        check(abs(dw - est) <= 1.5, f"dW row {dr[i]} {dw} vs {est}")
    for s, f, dp in (("displacement_sw_t", "displacement_fw_t", 0), ("tpc_sw_t_per_cm", "tpc_fw_t_per_cm", 2),
                     ("mctc_sw_tm_per_cm", "mctc_fw_tm_per_cm", 1)):
        for a, b in zip(num(c[s]), num(c[f])):
            check(abs(a / 1.025 - b) <= 0.5 * 10 ** -dp + 1e-9 + 0.5 * 10 ** -dp / 1.025,
                  f"{f} = {s}/1.025 ({a}, {b})")

    # --- KN
    h, c, d = load("shipA_kn_values")
    check(h[0] == "displacement_t" and h[1] == "kn_12deg_m", "KN on displacement from 12 deg")
    for a in (20, 30, 40):
        check(f"kn_{a}deg_m" in h, f"kn_{a}deg_m")

    # --- maximum KG: at the limit of the intact criteria on the KN row, on the
    # full-precision chain the criteria solver judges (KM read to the table's
    # decimals); a row may stand a centimetre lower so that the straight line to
    # its neighbours stays inside the criteria
    kn, hydro = read_table("shipA_kn_values"), read_table("shipA_hydrostatics")
    heel = read_table("shipA_angle_of_heel_data")
    angles = kn_angles(kn)
    maxkg = read_table("shipA_max_kg_imo")
    lo, hi = min(hydro.column("displacement_sw_t")), max(hydro.column("displacement_sw_t"))
    # the rows set a centimetre below the criteria's own limit for the line to a neighbour
    lowered_for_the_line = {17000.0, 19000.0}
    for w, kg in zip(maxkg.column("displacement_t"), maxkg.column("max_kg_m")):
        if not lo <= w <= hi:
            continue
        kns = kn.row_at("displacement_t", w)[1:]
        km = judge.examiner_round(hydro.at("displacement_sw_t", w, "kmt_m"), 2)
        flood = heel.at("displacement_t", w, "angle_of_flooding_deg")
        above = 0.02 if w in lowered_for_the_line else 0.01
        check(judge.intact_ok(angles, kns, kg + above - 0.01, km, flood, chain="exact")
              and not judge.intact_ok(angles, kns, kg + above, km, flood, chain="exact"), f"max KG {kg} at {w}")

    # --- peaks and tanks
    h, c, d = load("shipA_tank_capacities")
    fp = re.compile(r"fore\s*peak|f\.?\s*p\.?\s*(tk|tank|$)", re.I)
    ap = re.compile(r"aft(er)?\s*peak|a\.?\s*p\.?\s*(tk|tank|$)", re.I)
    names = c["tank"]
    check([n for n in names if fp.search(n)] == ["Fore Peak"], "one fore peak")
    check([n for n in names if ap.search(n)] == ["After Peak"], "one after peak")
    check("No. 2 D.B. tank centre" in names and "No. 3 D.B. tank centre" in names, "DB centre names")
    caps = num(c["capacity_m3"])
    for i, (n1, c1) in enumerate(zip(names, caps)):
        for n2, c2 in list(zip(names, caps))[i + 1:]:
            pair = n1.rsplit(" ", 1)[0] == n2.rsplit(" ", 1)[0]
            if abs(c1 - c2) <= 0.5:
                check(pair, f"capacity {c1} shared by {n1} and {n2}")
    for t in num(c["tcg_from_centreline_m"]):
        check(t >= 0, "unsigned TCG")

    # --- grain tables and errata
    check_errata()
    h, c, d = load("shipA_grain_max_vcg")
    hydro = read_table("shipA_hydrostatics")
    for w, v, g in zip(num(c["displacement_t"]), num(c["max_vcg_m"]), num(c["corresponding_gm_m"])):
        km = hydro.at("displacement_sw_t", w, "kmt_m")
        check(min(km, round(km, 2)) - v >= 0.30 - 1e-9, f"grain max VCG {v} leaves a GM under 0.30 m at {w}")
        check(abs(min(km, round(km, 2)) - v - g) <= 0.0005 + 1e-9, f"grain max VCG's GM {g} is not KM - VCG at {w}")
    maxkg = read_table("shipA_max_kg_imo")
    for w, v in zip(num(c["displacement_t"]), num(c["max_vcg_m"])):
        check(v <= maxkg.at("displacement_t", w, "max_kg_m") + 1e-9, f"grain max VCG {v} above max KG at {w}")
    h, c, d = load("shipA_grain_vhm_partly_filled_tweendecks")
    rows = list(zip(c["tween_deck"], c["note"], c["ullage_m"], c["volume_of_grain_m3"],
                    c["kg_of_grain_m"], c["volumetric_heeling_moment_m4"]))
    no3 = [r for r in rows if r[0] == "No. 3 Tween Deck"]
    mx = [r for r in no3 if r[1] == "max_vhm"]
    u3 = [r for r in no3 if r[1] == "" and r[2] == "3.00"]
    check(len(mx) == 1 and mx[0][3] == "7.58" and mx[0][2] == "3.00", "No. 3 max_vhm row 7.58")
    check(len(u3) == 1 and u3[0][3] == "758", "No. 3 3.00 m row 758")
    check(mx[0][4:] == u3[0][4:], "max row repeats the 3.00 m row")
    check(int(mx[0][5]) == max(int(r[5]) for r in no3), "No. 3 VHM peaks at 3.00 m")

    # --- freeboard
    h, c, d = load("shipA_freeboard_data")
    dd = dict(zip(c["mark"], num(c["draught_m"])))
    check(abs(dd["F"] - dd["S"] - 0.196) < 1e-9 and abs(dd["T"] - dd["S"] - 0.185) < 1e-9
          and abs(dd["S"] - dd["W"] - 0.185) < 1e-9, "freeboard marks")

    # --- sheets
    for name, lo, hi in (("dududeraz_hydrostatics", 2.0, 8.0), ("virovodazi_hydrostatics", 4.0, 11.0)):
        h, c, d = load(name)
        xs = num(c["draught_m"])
        check(min(xs) == lo and max(xs) == hi, f"{name} range")
    if "--grain" in sys.argv[1:]:
        grain_report()
    print(f"{len(FAILS)} failures")
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main())
