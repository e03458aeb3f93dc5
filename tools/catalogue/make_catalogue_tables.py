#!/usr/bin/env python3
"""Writes the catalogue's tables (catalogue/CatalogueTables.inc) from their written form.

The input is the text that describes the catalogue's tables, each under a heading line
("# ...: <title>") and running to the next heading:

    Item and object graphics table      rows by id (item graphics map)
    Static unit graphics                141 rows by key (type - 23000)
    Item icon table                     icon name with the item types that use it
    Inventory icon table                rows by type
    Skill, spell and profession icons   the skill table, the named spell rows, the professions
    Item sounds                         sound name with its item types
    Item interaction classes            class with its ids

A rows-by-id list is a series of "- " lines of items separated by "; ":
    N "Name"                      one id
    a-b "Name"                    one name for every id of the range
    a-b "First" to "Last"         names counting up in their trailing number (keeping the width of
                                  the first name's number) or trailing letter
    ... (variant k)               one palette variant for every id (default 1)
    ... (variants a-b)            variants counting up with the id
and the rules written out in words (the six-name rule of the plate armour, copies of the names
or names and variants of an earlier range).

The script checks every total that the text states (rows, distinct ids and names, rows by
palette variant, ids per sound and per class, the ids given twice) and stops with a message when
one differs; it prints the totals it wrote.

Usage: make_catalogue_tables.py [--check] <table text> <output .inc>
    --check   writes nothing; fails when the .inc differs from what the text gives
"""
import re
import sys
from collections import Counter

NAME = re.compile(r'"([^"]*)"')


def fail(msg):
    sys.exit('make_catalogue_tables: ' + msg)


def section(text, title):
    lines = text.split('\n')
    for i, line in enumerate(lines):
        if line.startswith('# ') and line.endswith(': ' + title):
            out = []
            for rest in lines[i + 1:]:
                if rest.startswith('# '):
                    break
                out.append(rest)
            return '\n'.join(out)
    fail('no table titled "%s"' % title)


def between(text, start, end):
    a = text.find(start)
    if a < 0:
        fail('cannot find "%s"' % start)
    b = text.find(end, a)
    if b < 0:
        fail('cannot find "%s" after "%s"' % (end, start))
    return text[a + len(start):b]


def ids_of(text):
    """'1, 3-5, 7–9' -> [1, 3, 4, 5, 7, 8, 9]"""
    out = []
    for part in text.replace('–', '-').split(','):
        part = part.strip().rstrip('.')
        if not part:
            continue
        if '-' in part:
            a, b = part.split('-')
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def counted_names(first, last, n):
    """n names from first to last, counting up in the trailing number or letter."""
    m = re.match(r'^(.*?)(\d+)$', first)
    if m:
        prefix, num = m.group(1), m.group(2)
        names = ['%s%0*d' % (prefix, len(num), int(num) + k) for k in range(n)]
    else:
        m = re.match(r'^(.*?)([a-z])$', first)
        if not m:
            fail('no trailing number or letter in "%s"' % first)
        prefix, letter = m.group(1), m.group(2)
        names = ['%s%s' % (prefix, chr(ord(letter) + k)) for k in range(n)]
    if names[-1] != last:
        fail('"%s" to "%s" over %d ids ends in "%s"' % (first, last, n, names[-1]))
    return names


def rows_by_id(body):
    """Parses a rows-by-id list into {id: (name, variant)} in the order written."""
    rows = {}
    six_names = None   # the six names of the plate-armour rule
    last_names = None  # the names of the item before (for "the same ... names")

    def put(i, name, variant):
        if i in rows:
            fail('id %d given twice' % i)
        rows[i] = (name, variant)

    for line in body.split('\n'):
        if not line.startswith('- '):
            continue
        for item in line[2:].rstrip().rstrip('.').split('; '):
            m = re.match(r'^(\d+)(?:-(\d+))?(:?) (.*)$', item)
            if not m:
                fail('cannot read "%s"' % item)
            a = int(m.group(1))
            b = int(m.group(2) or a)
            ids = list(range(a, b + 1))
            rest = m.group(4)
            names = NAME.findall(rest)
            if m.group(3):  # a rule in words
                if rest.startswith('for each k from'):
                    k = re.match(r'^for each k from (\d+) to (\d+) the (\w+) ids (?:from|starting at) (\d+) \+ (\d+) x \(k - (\d+)\)', rest)
                    k0, k1, base, step = int(k.group(1)), int(k.group(2)), int(k.group(4)), int(k.group(5))
                    names = names[:step]
                    if len(names) != step or base != a or base + step * (k1 - k0 + 1) - 1 != b:
                        fail('cannot read the rule "%s"' % item)
                    six_names = names
                    for kk in range(k0, k1 + 1):
                        for j, n in enumerate(names):
                            put(base + step * (kk - k0) + j, n, kk)
                    last_names = names
                    continue
                c = re.match(r'^the names( and variants)? of (\d+)-(\d+), in the same order', rest)
                if c:
                    src = list(range(int(c.group(2)), int(c.group(3)) + 1))
                    if len(src) != len(ids):
                        fail('copy of a range of another length: "%s"' % item)
                    for i, s in zip(ids, src):
                        if s not in rows:
                            fail('copy of %d, which has no row yet' % s)
                        put(i, rows[s][0], rows[s][1] if c.group(1) else 1)
                    continue
                c = re.match(r'^the (?:same )?(\w+) names (?:of the \d+-\d+ rule, )?in the same order, (?:all with )?variant (\d+)$', rest)
                if c and six_names and len(ids) == len(six_names):
                    for i, n in zip(ids, six_names):
                        put(i, n, int(c.group(2)))
                    continue
                fail('cannot read the rule "%s"' % item)
            v = re.search(r'\(variants (\d+)-(\d+)\)$', rest)
            if v:
                variants = list(range(int(v.group(1)), int(v.group(2)) + 1))
                if len(variants) != len(ids):
                    fail('variant count differs from id count: "%s"' % item)
            else:
                v = re.search(r'\(variant (\d+)\)$', rest)
                variants = [int(v.group(1)) if v else 1] * len(ids)
            if len(names) == 2 and re.match(r'^"[^"]*" to "[^"]*"', rest):
                row_names = counted_names(names[0], names[1], len(ids))
            elif len(names) == 1:
                row_names = names * len(ids)
            else:
                fail('cannot read "%s"' % item)
            for i, n, var in zip(ids, row_names, variants):
                put(i, n, var)
            last_names = row_names
    return rows


def check_contents(rows, contents, what):
    """Checks rows, distinct names and rows by variant against the table's stated contents."""
    m = re.search(r'(\d+) rows', contents)
    if int(m.group(1)) != len(rows):
        fail('%s: %d rows, the text says %s' % (what, len(rows), m.group(1)))
    m = re.search(r'(\d+) distinct (?:sprite )?names', contents)
    names = len(set(n for n, _ in rows.values()))
    if int(m.group(1)) != names:
        fail('%s: %d distinct names, the text says %s' % (what, names, m.group(1)))
    stated = {1: int(re.search(r'(\d+) rows have variant 1', contents).group(1))}
    others = contents[contents.find('the others have'):]
    for v, n in re.findall(r'(\d+) \((\d+)(?: rows)?\)', others):
        stated[int(v)] = int(n)
    got = Counter(v for _, v in rows.values())
    if dict(got) != stated:
        fail('%s: rows by variant %s, the text says %s' % (what, dict(sorted(got.items())), stated))


def item_graphics(text):
    s = section(text, 'Item and object graphics table')
    rows = rows_by_id(between(s, 'The rows by id follow.', '**Interfaces**'))
    check_contents(rows, between(s, 'Table contents:', '\n'), 'item graphics')
    low = sum(1 for i in rows if 1 <= i <= 1624)
    m = re.search(r'ids from 1 to 1624 \((\d+) rows\) and from 20200 to 20902 \((\d+) rows\)', s)
    if low != int(m.group(1)) or len(rows) - low != int(m.group(2)):
        fail('item graphics: ids by range differ from the text')
    return sorted(rows.items())


def static_units(text):
    s = section(text, 'Static unit graphics')
    body = between(s, 'The table, 141 rows in this order', '**Interfaces**')
    rows = []
    for line in body.split('\n'):
        if not line.startswith('- '):
            continue
        for item in line[2:].rstrip().rstrip('.').split('; '):
            m = re.match(r'^(\d+)(?:–(\d+))?: (.*)$', item)
            if not m:
                fail('cannot read "%s"' % item)
            a, b = int(m.group(1)), int(m.group(2) or m.group(1))
            n = b - a + 1
            rest = re.sub(r' \([^)]*\)', '', m.group(3))  # remarks in brackets
            variant = 2 if 'palette variant 2' in rest else 1
            names = NAME.findall(rest)
            if rest.startswith('the same'):
                names = previous[:]
            elif len(names) == 2 and re.match(r'^"[^"]*" to "[^"]*"$', rest) and n != 2:
                names = counted_names(names[0], names[1], n)
            if len(names) != n or len(rows) != a:
                fail('cannot read "%s"' % item)
            rows.extend((key, name, variant) for key, name in zip(range(a, b + 1), names))
            previous = names
    if len(rows) != 141 or [r[0] for r in rows] != list(range(141)):
        fail('static units: %d rows' % len(rows))
    stated = int(re.search(r'1 in every row but (\d+)', s).group(1))
    if sum(1 for r in rows if r[2] == 2) != stated:
        fail('static units: rows of variant 2 differ from the text')
    return rows


def grouped_ids(s, pattern, twice, what):
    """Rows (key, id) from lines "<key> (<count>): <ids>" matched by pattern (groups key, count,
    ids); the id given twice gets a second row."""
    rows = []
    for key, count, ids in re.findall(pattern, s, re.M):
        ids = ids_of(ids)
        if len(ids) != int(count):
            fail('%s: "%s" has %d ids, the text says %s' % (what, key, len(ids), count))
        for i in ids:
            rows.append((key, i))
            if i == twice:
                rows.append((key, i))
    return rows


def item_icons(text):
    s = section(text, 'Item icon table')
    m = re.search(r'The table: (\d+) rows, (\d+) distinct item types; item type (\d+) stands twice', s)
    rows = grouped_ids(s, r'^  - "([^"]*)" \((\d+)[^)]*\): (.*)$', int(m.group(3)), 'item icons')
    if len(rows) != int(m.group(1)) or len(set(i for _, i in rows)) != int(m.group(2)):
        fail('item icons: %d rows of %d types' % (len(rows), len(set(i for _, i in rows))))
    names = int(re.search(r'The icons are (\d+) sprites', s).group(1))
    if len(set(n for n, _ in rows)) != names:
        fail('item icons: %d names' % len(set(n for n, _ in rows)))
    return rows


def inventory_icons(text):
    s = section(text, 'Inventory icon table')
    rows = rows_by_id(between(s, 'The rows by type follow.', '**Interfaces**'))
    check_contents(rows, between(s, 'Table contents:', '\n'), 'inventory icons')
    return sorted(rows.items())


def skill_icons(text):
    s = section(text, 'Skill, spell and profession icons')
    trainer, skill, again = [], [], {}
    for num, t, k, sp in re.findall(r'^\| (\d+) \| "([^"]*)" \| "([^"]*)" \| (\d+) \|$', s, re.M):
        trainer.append((int(num), t))
        skill.append((int(num), k))
        again[int(sp)] = k
    spells = []
    body = between(s, 'Rows of `SpellIcons`, by number', 'Rows of `ProfessionIcons`')
    for line in body.split('\n'):
        m = re.match(r'^- (\d+) to (\d+)', line)
        if not m or 'not registered' in line or 'numbered' in line:
            continue
        a, b = int(m.group(1)), int(m.group(2))
        names = NAME.findall(line)
        if len(names) != b - a + 1 or len(spells) + 1 != a:
            fail('spell icons: cannot read "%s"' % line[:60])
        spells.extend(zip(range(a, b + 1), names))
    for num, name in again.items():
        if dict(spells).get(num) != name:
            fail('spell icon %d is not the skill sprite "%s"' % (num, name))
    prof = [(int(i), n) for i, n in re.findall(r'(\d+) "([^"]*)"', between(s, 'Rows of `ProfessionIcons`', '\n'))]
    stated = {r: int(n) for r, n in re.findall(r'^\| `(\w+)` \| [^|]* \| (\d+)', s, re.M)}
    if len(trainer) != stated['TrainerSkillIcons'] or len(skill) != stated['SkillIcons'] or len(prof) != stated['ProfessionIcons']:
        fail('skill icons: row counts differ from the text')
    named = int(re.search(r'\((\d+) named rows, (\d+) numbered rows\)', s).group(1))
    if len(spells) != named:
        fail('spell icons: %d named rows' % len(spells))
    return trainer, skill, spells, prof


def item_sounds(text):
    s = section(text, 'Item sounds')
    twice = int(re.search(r'The only type added twice is (\d+)', s).group(1))
    rows = grouped_ids(s, r'^- "([^"]*)", (\d+) types: (.*)$', twice, 'item sounds')
    m = re.search(r'Contents: (\d+) item types under (\d+) sound names, from (\d+) additions', s)
    if (len(set(i for _, i in rows)), len(set(n for n, _ in rows)), len(rows)) != tuple(int(x) for x in m.groups()):
        fail('item sounds: totals differ from the text')
    return rows


def item_classes(text):
    s = section(text, 'Item interaction classes')
    twice = int(re.search(r'with id (\d+) assigned twice', s).group(1))
    rows = [(i, int(cls)) for cls, i in grouped_ids(s, r'^- Class (\d+) \((\d+) ids\): (.*)$', twice, 'item classes')]
    distinct = int(re.search(r'gives a class to (\d+) item ids', s).group(1))
    assignments = int(re.search(r'(\d+) assignments in a fixed order', s).group(1))
    by_id = {}
    for i, c in rows:
        if by_id.setdefault(i, c) != c:
            fail('item classes: id %d given two classes' % i)
    if len(by_id) != distinct or len(rows) != assignments:
        fail('item classes: %d ids from %d assignments' % (len(by_id), len(rows)))
    return rows


def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == '--check'
    if check:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    with open(args[0], encoding='utf-8') as f:
        text = f.read()
    graphics = item_graphics(text)
    units = static_units(text)
    icons = item_icons(text)
    inventory = inventory_icons(text)
    trainer, skill, spells, prof = skill_icons(text)
    sounds = item_sounds(text)
    classes = item_classes(text)

    out = ['// Generated by tools/catalogue/make_catalogue_tables.py from the written tables; do not edit.',
           '// clang-format off']

    def table(kind, name, rows, fmt):
        out.append('inline constexpr %s %s[%d] = {' % (kind, name, len(rows)))
        out.extend('    ' + fmt(r) + ',' for r in rows)
        out.append('};')

    table('CatalogueEntry', 'kItemGraphicRows', graphics, lambda r: '{%d, %s, 0, %d}' % (r[0], cstr(r[1][0]), r[1][1]))
    table('CatalogueEntry', 'kStaticUnitGraphicRows', units, lambda r: '{%d, %s, 0, %d}' % (r[0], cstr(r[1]), r[2]))
    table('IconEntry', 'kItemIconRows', icons, lambda r: '{%s, %d, 0}' % (cstr(r[0]), r[1]))
    table('InventoryIconEntry', 'kInventoryIconRows', inventory, lambda r: '{%d, %s, %d}' % (r[0], cstr(r[1][0]), r[1][1]))
    table('NumberedIcon', 'kTrainerSkillIconRows', trainer, lambda r: '{%d, %s}' % (r[0], cstr(r[1])))
    table('NumberedIcon', 'kSkillIconRows', skill, lambda r: '{%d, %s}' % (r[0], cstr(r[1])))
    table('NumberedIcon', 'kSpellIconRows', spells, lambda r: '{%d, %s}' % (r[0], cstr(r[1])))
    table('NumberedIcon', 'kProfessionIconRows', prof, lambda r: '{%d, %s}' % (r[0], cstr(r[1])))
    table('ItemSoundRow', 'kItemSoundRows', sounds, lambda r: '{%d, %s}' % (r[1], cstr(r[0])))
    table('ItemClassRow', 'kItemClassRows', classes, lambda r: '{%d, %d}' % r)
    out.append('// clang-format on')
    written = '\n'.join(out) + '\n'
    if check:
        try:
            with open(args[1], encoding='utf-8') as f:
                current = f.read()
        except OSError:
            current = None
        if current != written:
            fail('%s is not up to date' % args[1])
        print('%s is up to date' % args[1])
        return
    with open(args[1], 'w', encoding='utf-8') as f:
        f.write(written)
    print('item graphics %d, static units %d, item icons %d, inventory icons %d, trainer skills %d, skills %d, '
          'spells %d, professions %d, item sounds %d, item classes %d' %
          (len(graphics), len(units), len(icons), len(inventory), len(trainer), len(skill), len(spells), len(prof),
           len(sounds), len(classes)))


if __name__ == '__main__':
    main()
