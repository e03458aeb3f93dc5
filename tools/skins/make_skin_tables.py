#!/usr/bin/env python3
"""Writes catalogue/SkinTableData.cpp from the text tables in this folder and checks their counts.

    tools/skins/make_skin_tables.py            # writes the file
    tools/skins/make_skin_tables.py --check    # fails when the file differs from what it would write

The tables:
  creature_skins.txt    the skin catalogue (kind, loader, arguments, sounds per skin index)
  sound_names.txt       the effect-bank name of every creature sound id
  own_skin_types.txt    object type -> skin index of the own character
  creature_setup.txt    per-type set-up of units and spell effects
  worn_appearance.txt   worn-appearance ids -> sprite indexes of the character layers
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "catalogue", "SkinTableData.cpp")

SPRITE3D_LOADERS = ["AttackSet", "AttackSetFramePalettes", "TwoAttackSet", "WalkCorpseSet", "UndirectedSet",
                    "WalkSet"]
SPELL_LOADERS = ["Frames", "FramesWithMask"]
# What the catalogue must hold.
EXPECTED_LOADER_COUNTS = {
    "AttackSet": 143, "AttackSetFramePalettes": 7, "TwoAttackSet": 1, "WalkCorpseSet": 11, "UndirectedSet": 8,
    "WalkSet": 26, "Frames": 75, "FramesWithMask": 39, "None": 1,
}
EXPECTED_KINDS = {"Sprite3D": 196, "Spell": 114, "Puppet": 1}
EXPECTED_ENTRIES = 311
EXPECTED_TYPE_ROWS = 171
EXPECTED_TYPE_SKINS = 169
EXPECTED_UNIT_ROWS = 81
EXPECTED_EFFECT_ROWS = 26
MAX_SOUNDS = 13


class TableError(Exception):
    pass


def read_lines(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if not line.startswith("#")]


def expand_ids(text):
    """'10011, 10012' or '20073-20079, 20095' -> list of ints in order."""
    out = []
    for part in re.split(r"[,\s]+", text.strip()):
        if not part:
            continue
        if "-" in part:
            a, b = part.split("-")
            a, b = int(a), int(b)
            if b < a:
                raise TableError("range runs backwards: " + part)
            out.extend(range(a, b + 1))
        else:
            out.append(int(part))
    return out


# ---- sounds --------------------------------------------------------------------------------------------------------

def parse_sound_names():
    names = {}
    for line in read_lines("sound_names.txt"):
        if not line.strip():
            continue
        m = re.fullmatch(r'(\d+) "([^"]+)"', line.strip())
        if not m:
            raise TableError("sound name line: " + line)
        sid = int(m.group(1))
        if sid in names:
            raise TableError("sound id twice: %d" % sid)
        names[sid] = m.group(2)
    if sorted(names) != [i for i in range(2, 130) if i not in (6, 17, 110)]:
        raise TableError("the sound ids are not 2..129 without 6, 17 and 110")
    return names


def expand_sounds(text):
    text = text.strip()
    if text == "-":
        return []
    out = []
    for tok in text.split():
        if tok == "M":
            out += [98, 99, 96, 97]
        elif tok == "F":
            out += [53, 54, 51, 52]
        else:
            out.append(int(tok))
    return out


# ---- skins ---------------------------------------------------------------------------------------------------------

ENTRY_RE = re.compile(
    r'(?P<idx>\d+(?:-\d+)?)\s*'
    r'(?:"(?P<base>[^"]*)"(?:\+"(?P<mask>[^"]*)")?\s*'
    r'(?P<counts>\d+(?:/\d+)*)\s*)?'
    r'(?P<extra>[^\[]*)'
    r'\[(?P<sounds>[^\]]*)\]$')


def parse_skins(sound_names):
    section = None
    chunks = []
    for line in read_lines("creature_skins.txt"):
        s = line.strip()
        if not s:
            continue
        if s.startswith("@"):
            section = s[1:]
            continue
        if section is None:
            raise TableError("entry before a section: " + s)
        for item in s.split(";"):
            item = item.strip().rstrip(".").strip()
            if item:
                chunks.append((section, item))

    entries = {}
    for loader, text in chunks:
        m = ENTRY_RE.fullmatch(text)
        if not m:
            raise TableError("entry: " + text)
        idx = m.group("idx")
        first, last = (int(x) for x in idx.split("-")) if "-" in idx else (int(idx), int(idx))
        counts = [int(c) for c in m.group("counts").split("/")] if m.group("counts") else []
        extra = m.group("extra").strip()
        mode, stand_move, variant_from, variant_to, companion = 0, 0, None, None, None
        while extra:
            mm = re.match(r'mode (\d+)\s*', extra)
            if mm:
                mode = int(mm.group(1)); extra = extra[mm.end():]; continue
            mm = re.match(r'standing move (\d+)\s*', extra)
            if mm:
                stand_move = int(mm.group(1)); extra = extra[mm.end():]; continue
            mm = re.match(r'variants (\d+)-(\d+)\s*', extra)
            if mm:
                variant_from, variant_to = int(mm.group(1)), int(mm.group(2)); extra = extra[mm.end():]; continue
            mm = re.match(r'variant (\d+)\s*', extra)
            if mm:
                variant_from = variant_to = int(mm.group(1)); extra = extra[mm.end():]; continue
            mm = re.match(r'companion "([^"]+)"\s*', extra)
            if mm:
                companion = mm.group(1); extra = extra[mm.end():]; continue
            raise TableError("extra argument: %r in %s" % (extra, text))
        if variant_from is None:
            variant_from = variant_to = 1
        if last - first != variant_to - variant_from:
            raise TableError("range and variants differ in length: " + text)
        sounds = expand_sounds(m.group("sounds"))
        for sid in sounds:
            if sid not in sound_names:
                raise TableError("unknown sound id %d in %s" % (sid, text))
        if len(sounds) > MAX_SOUNDS:
            raise TableError("too many sounds: " + text)

        e = dict(loader=loader, walk=0, attack=0, stand_attack=0, stand_move=0, corpse=0, attack2=0, mode=mode,
                 stand_attack_switch=0, stand_move_switch=0, base=m.group("base"), mask=m.group("mask"),
                 companion=companion, sounds=sounds)
        want = {"AttackSet": 3, "AttackSetFramePalettes": 3, "TwoAttackSet": 4, "WalkCorpseSet": 2,
                "UndirectedSet": 3, "WalkSet": 1, "Frames": 1, "FramesWithMask": 1, "Puppet": 0}
        if loader not in want:
            raise TableError("unknown loader section: " + loader)
        if len(counts) != want[loader]:
            raise TableError("frame counts for %s: %s" % (loader, text))
        if (m.group("mask") is not None) != (loader == "FramesWithMask"):
            raise TableError("mask name only with the masked spell loader: " + text)
        if loader in ("AttackSet", "AttackSetFramePalettes", "UndirectedSet"):
            e["walk"], e["attack"], e["corpse"] = counts
        elif loader == "TwoAttackSet":
            e["walk"], e["attack"], e["attack2"], e["corpse"] = counts
        elif loader == "WalkCorpseSet":
            e["walk"], e["corpse"] = counts
        elif loader in ("WalkSet", "Frames", "FramesWithMask"):
            e["walk"] = counts[0]
        if loader == "Puppet":
            e["loader"] = "None"
        if stand_move:
            if loader not in ("AttackSet", "AttackSetFramePalettes", "TwoAttackSet", "WalkCorpseSet"):
                raise TableError("standing moves with a loader that has none: " + text)
            e["stand_move"], e["stand_move_switch"] = stand_move, -1
        if any(c > 255 for c in counts):
            raise TableError("frame count above 255: " + text)
        for k, index in enumerate(range(first, last + 1)):
            if index in entries:
                raise TableError("index twice: %d" % index)
            ee = dict(e)
            ee["variant"] = variant_from + k
            entries[index] = ee

    # Counts.
    if len(entries) != EXPECTED_ENTRIES:
        raise TableError("%d entries, expected %d" % (len(entries), EXPECTED_ENTRIES))
    if sorted(entries) != [i for i in range(0, 312) if i != 277]:
        raise TableError("the entries are not 0..311 without 277")
    per_loader = {}
    for e in entries.values():
        per_loader[e["loader"]] = per_loader.get(e["loader"], 0) + 1
    if per_loader != EXPECTED_LOADER_COUNTS:
        raise TableError("per-loader counts %s, expected %s" % (per_loader, EXPECTED_LOADER_COUNTS))
    kinds = {"Sprite3D": 0, "Spell": 0, "Puppet": 0}
    for e in entries.values():
        kinds["Sprite3D" if e["loader"] in SPRITE3D_LOADERS else "Spell" if e["loader"] in SPELL_LOADERS
              else "Puppet"] += 1
    if kinds != EXPECTED_KINDS:
        raise TableError("kinds %s, expected %s" % (kinds, EXPECTED_KINDS))
    companions = [i for i, e in entries.items() if e["companion"]]
    if companions != [276]:
        raise TableError("only the ghost makes a companion sprite")
    return entries


# ---- own skin by type ----------------------------------------------------------------------------------------------

def parse_type_skins(entries):
    rows = {}
    for line in read_lines("own_skin_types.txt"):
        if not line.strip():
            continue
        types_text, skins_text = (p.strip() for p in line.split("|"))
        types = expand_ids(types_text)
        skins = expand_ids(skins_text)
        if len(skins) == 1:
            skins = skins * len(types)
        if len(skins) != len(types):
            raise TableError("types and skins differ in length: " + line)
        for t, s in zip(types, skins):
            if t in rows:
                raise TableError("type twice: %d" % t)
            if s not in entries:
                raise TableError("type %d wears skin %d, which has no entry" % (t, s))
            rows[t] = s
    if len(rows) != EXPECTED_TYPE_ROWS or len(set(rows.values())) != EXPECTED_TYPE_SKINS:
        raise TableError("%d types to %d skins, expected %d to %d" % (
            len(rows), len(set(rows.values())), EXPECTED_TYPE_ROWS, EXPECTED_TYPE_SKINS))
    return rows


# ---- set-up by type ------------------------------------------------------------------------------------------------

def parse_setup(sound_names):
    section = None
    unit_rows, unit_types, effect_rows, effect_types = [], {}, [], {}
    for line in read_lines("creature_setup.txt"):
        s = line.strip()
        if not s:
            continue
        if s.startswith("@"):
            section = s[1:]
            continue
        cols = [c.strip() for c in s.split("|")]
        if section == "units":
            if len(cols) not in (6, 7):
                raise TableError("unit row: " + s)
            types = expand_ids(cols[0])
            sounds = [-1] * 12

            def slots(text, where):
                vals = [v.strip() for v in text.split(",")]
                if len(vals) != len(where):
                    raise TableError("sound columns: " + s)
                for slot, v in zip(where, vals):
                    if v != "-":
                        sounds[slot] = int(v)
            slots(cols[1], [0, 1, 2])
            slots(cols[2], [5, 6, 7])
            slots(cols[3], [9, 10])
            pick = [int(v) for v in cols[4].split(",")]
            if len(pick) != 4:
                raise TableError("pick box: " + s)
            sets_label = cols[5] != "not set"
            label = int(cols[5]) if sets_label else 0
            divisor, layered, no_sounds = 0, False, False
            if len(cols) == 7:
                for item in (i.strip() for i in cols[6].split(";")):
                    mm = re.fullmatch(r"slot (\d+): (\d+)", item)
                    if mm:
                        sounds[int(mm.group(1))] = int(mm.group(2))
                    elif item == "walk divisor 1":
                        divisor = 1
                    elif item == "no sounds":
                        no_sounds = True
                    elif item == "layered appearance built first":
                        layered = True
                    else:
                        raise TableError("unit setting: %r" % item)
            if no_sounds and any(v != -1 for v in sounds):
                raise TableError("a row without sounds names one: " + s)
            for v in sounds:
                if v != -1 and v not in sound_names:
                    raise TableError("unknown sound %d: %s" % (v, s))
            row = dict(sounds=sounds, pick=pick, sets_label=sets_label, label=label, divisor=divisor,
                       layered=layered)
            for t in types:
                if t in unit_types:
                    raise TableError("unit type twice: %d" % t)
                unit_types[t] = len(unit_rows)
            unit_rows.append(row)
        elif section == "effects":
            if len(cols) != 2:
                raise TableError("effect row: " + s)
            if cols[1] == "unchanged":
                row = ("Unchanged", 0)
            elif cols[1] == "none":
                row = ("ClearOnly", 0)
            else:
                sid = int(cols[1])
                if sid not in sound_names:
                    raise TableError("unknown sound %d: %s" % (sid, s))
                row = ("Sound", sid)
            if cols[0] == "default":
                if effect_rows:
                    raise TableError("the default effect row comes first")
            else:
                for t in expand_ids(cols[0]):
                    if not 30001 <= t <= 30408 and t != 30350:
                        raise TableError("effect type outside the effects: %d" % t)
                    if t in effect_types:
                        raise TableError("effect type twice: %d" % t)
                    effect_types[t] = len(effect_rows)
            effect_rows.append(row)
        else:
            raise TableError("row outside a section: " + s)
    if len(unit_rows) != EXPECTED_UNIT_ROWS:
        raise TableError("%d unit rows, expected %d" % (len(unit_rows), EXPECTED_UNIT_ROWS))
    if len(effect_rows) != EXPECTED_EFFECT_ROWS:
        raise TableError("%d effect rows, expected %d" % (len(effect_rows), EXPECTED_EFFECT_ROWS))
    # Every type from 20002 to 20160 has a row of its own or is listed in the range-default row.
    missing = [t for t in range(20002, 20161) if t not in unit_types]
    if missing:
        raise TableError("types without a set-up row: %s" % missing)
    return unit_rows, unit_types, effect_rows, effect_types


# ---- worn appearance -----------------------------------------------------------------------------------------------

POSITIONS = ["body", "feet", "hands", "head", "legs", "weapon", "second", "cape"]
POSITION_NAMES = ["ApBody", "ApFeet", "ApHands", "ApHead", "ApLegs", "ApWeapon", "ApSecond", "ApCape"]


def parse_id_list(text):
    """'11 184 set 602 1064 586-596' -> ranges (first, last, firstIndex 0)."""
    out = []
    toks = text.split()
    i = 0
    while i < len(toks):
        t = toks[i]
        if t == "set":
            base = int(toks[i + 1])
            out += [(base + 6 * k, base + 6 * k, 0) for k in range(8)]
            i += 2
            continue
        a, b = (int(x) for x in t.split("-")) if "-" in t else (int(t), int(t))
        out.append((a, b, 0))
        i += 1
    return out


def parse_appearance():
    tables, extras = [], []
    cur = None
    body = []

    def flush():
        if cur is None:
            return
        ranges = []
        for item in " ".join(body).split(";"):
            item = item.strip()
            if not item:
                continue
            mm = re.fullmatch(r"set ((?:\d+ ?)+): 40", item)
            if mm:
                for base in (int(x) for x in mm.group(1).split()):
                    ranges += [(base + 6 * k, base + 6 * k, 40 + k) for k in range(8)]
                continue
            mm = re.fullmatch(r"(\d+)(?:-(\d+))?: (\d+)(?:-(\d+))?", item)
            if not mm:
                raise TableError("appearance entry: %r" % item)
            a = int(mm.group(1)); b = int(mm.group(2) or a)
            c = int(mm.group(3)); d = int(mm.group(4) or c)
            if b - a != d - c:
                raise TableError("id and index ranges differ in length: " + item)
            ranges.append((a, b, c))
        ranges.sort()
        for (a1, b1, _), (a2, _, _) in zip(ranges, ranges[1:]):
            if a2 <= b1:
                raise TableError("overlapping ids in %s: %d" % (cur, a2))
        tables.append((cur[0], cur[1], ranges))

    for line in read_lines("worn_appearance.txt"):
        s = line.strip()
        if not s:
            continue
        if s.startswith("@"):
            flush()
            parts = s[1:].split()
            cur = (POSITIONS.index(parts[0]), [int(x) for x in parts[1:]])
            body = []
        elif s.startswith("+"):
            mm = re.fullmatch(r"\+ ((?:\d+ ?)+?)( male)?: (.*)", s)
            if not mm:
                raise TableError("extra layers: " + s)
            extras.append((cur[0], [int(x) for x in mm.group(1).split()], bool(mm.group(2)),
                           parse_id_list(mm.group(3))))
        else:
            body.append(s)
    flush()
    # An id of one position goes to one table only.
    for pos in range(8):
        seen = set()
        for p, _, ranges in tables:
            if p != pos:
                continue
            for a, b, _ in ranges:
                for i in range(a, b + 1):
                    if i in seen:
                        raise TableError("id %d twice in %s" % (i, POSITIONS[pos]))
                    seen.add(i)
    return tables, extras


# ---- output --------------------------------------------------------------------------------------------------------

def c_str(s):
    return "nullptr" if s is None else '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def layer_mask(layers):
    m = 0
    for l in layers:
        m |= 1 << l
    return "0x%08Xu" % m


def render(sound_names, entries, type_skins, setup, appearance):
    unit_rows, unit_types, effect_rows, effect_types = setup
    tables, extras = appearance
    o = []
    w = o.append
    w("// Generated by tools/skins/make_skin_tables.py from the tables in tools/skins; do not edit.")
    w("// Change the tables and run the script again.")
    w("// clang-format off")
    w('#include "catalogue/SkinTableData.h"')
    w("")
    w("namespace skins::data {")
    w("")
    w("const SoundName kSoundNames[] = {")
    for sid in sorted(sound_names):
        w("    {%d, %s}," % (sid, c_str(sound_names[sid])))
    w("};")
    w("const size_t kSoundNameCount = sizeof kSoundNames / sizeof kSoundNames[0];")
    w("")
    w("// index, loader, walk, attack, standing attack, standing move, corpse, second attack, mode,")
    w("// standing-attack switch, standing-move switch, colour variant, base name, mask name, companion,")
    w("// sound count, sounds")
    w("const SkinEntry kEntries[] = {")
    for i in sorted(entries):
        e = entries[i]
        sounds = ", ".join(str(s) for s in e["sounds"])
        w("    {%d, SkinLoader::%s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %s, %s, %s, %d, {%s}}," % (
            i, e["loader"], e["walk"], e["attack"], e["stand_attack"], e["stand_move"], e["corpse"], e["attack2"],
            e["mode"], e["stand_attack_switch"], e["stand_move_switch"], e["variant"], c_str(e["base"]),
            c_str(e["mask"]), c_str(e["companion"]), len(e["sounds"]), sounds))
    w("};")
    w("const size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];")
    w("")
    w("const TypeSkin kTypeSkins[] = {")
    for t in sorted(type_skins):
        w("    {%d, %d}," % (t, type_skins[t]))
    w("};")
    w("const size_t kTypeSkinCount = sizeof kTypeSkins / sizeof kTypeSkins[0];")
    w("")
    w("// sounds of slots 0..11 (-1: unchanged), rows above, rows below, columns left, columns right,")
    w("// label set, label offset, walk divisor (0: unchanged), layered appearance first")
    w("const UnitSetup kUnitRows[] = {")
    for r in unit_rows:
        w("    {{%s}, %d, %d, %d, %d, %s, %d, %d, %s}," % (
            ", ".join(str(v) for v in r["sounds"]), *r["pick"], "true" if r["sets_label"] else "false", r["label"],
            r["divisor"], "true" if r["layered"] else "false"))
    w("};")
    w("const size_t kUnitRowCount = sizeof kUnitRows / sizeof kUnitRows[0];")
    w("const TypeRow kUnitTypes[] = {")
    for t in sorted(unit_types):
        w("    {%d, %d}," % (t, unit_types[t]))
    w("};")
    w("const size_t kUnitTypeCount = sizeof kUnitTypes / sizeof kUnitTypes[0];")
    w("")
    w("// Row 0 is every spell-effect type without a row of its own.")
    w("const EffectSetup kEffectRows[] = {")
    for kind, sid in effect_rows:
        w("    {EffectSetupKind::%s, %d}," % (kind, sid))
    w("};")
    w("const size_t kEffectRowCount = sizeof kEffectRows / sizeof kEffectRows[0];")
    w("const TypeRow kEffectTypes[] = {")
    for t in sorted(effect_types):
        w("    {%d, %d}," % (t, effect_types[t]))
    w("};")
    w("const size_t kEffectTypeCount = sizeof kEffectTypes / sizeof kEffectTypes[0];")
    w("")
    for n, (pos, layers, ranges) in enumerate(tables):
        w("static const IdRange kTable%d[] = {" % n)
        for a, b, c in ranges:
            w("    {%d, %d, %d}," % (a, b, c))
        w("};")
    w("const AppearanceTable kAppearanceTables[] = {")
    for n, (pos, layers, ranges) in enumerate(tables):
        w("    {%s, %s, kTable%d, %d}," % (POSITION_NAMES[pos], layer_mask(layers), n, len(ranges)))
    w("};")
    w("const size_t kAppearanceTableCount = sizeof kAppearanceTables / sizeof kAppearanceTables[0];")
    for n, (pos, layers, male, ids) in enumerate(extras):
        w("static const IdRange kExtra%d[] = {" % n)
        for a, b, _ in ids:
            w("    {%d, %d, 0}," % (a, b))
        w("};")
    w("const ExtraLayers kExtraLayers[] = {")
    for n, (pos, layers, male, ids) in enumerate(extras):
        w("    {%s, %s, %s, kExtra%d, %d}," % (POSITION_NAMES[pos], layer_mask(layers), "true" if male else "false",
                                             n, len(ids)))
    w("};")
    w("const size_t kExtraLayerCount = sizeof kExtraLayers / sizeof kExtraLayers[0];")
    w("")
    w("}  // namespace skins::data")
    w("// clang-format on")
    return "\n".join(o) + "\n"


def main():
    try:
        names = parse_sound_names()
        entries = parse_skins(names)
        types = parse_type_skins(entries)
        setup = parse_setup(names)
        appearance = parse_appearance()
    except TableError as e:
        print("make_skin_tables: " + str(e), file=sys.stderr)
        return 1
    text = render(names, entries, types, setup, appearance)
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print("make_skin_tables: %s is out of date; run the script" % OUT, file=sys.stderr)
                return 1
        print("make_skin_tables: tables and generated data agree")
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("make_skin_tables: wrote %s (%d skins, %d own-skin types, %d unit rows, %d effect rows)" % (
        OUT, len(entries), len(types), len(setup[0]), len(setup[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
