#!/usr/bin/env python3
"""Builds the program's built-in China region table (assets/data/china_area.json).

Source: the npm package china-area-data 5.0.1 (MIT licence, (c) 2016 Airyland), whose data.json
maps a parent code to {child code: name} under the root "86" (statistical division codes of 2019).
Run it once by hand after fetching the package:

    cd "$(mktemp -d)" && npm pack china-area-data@5.0.1 && tar xzf china-area-data-5.0.1.tgz
    python3 tools/region_table/make_region_table.py package/data.json assets/data/china_area.json

Changes to the source:
- a district-level "市辖区" that has siblings is dropped (it stands for no place of its own);
  a city whose only unit it is keeps it (620200 嘉峪关市), and the municipalities' city-level
  "市辖区" entries stay;
- Taiwan (710000), Hong Kong (810000) and Macau (820000) are replaced by the program's own
  city and district entries below;
- every level is written in ascending code order.
"""
import json
import sys

OWN = {
    "710000": {"710100": "台北市", "710200": "高雄市", "710300": "基隆市", "710400": "台中市",
               "710500": "台南市", "710600": "新竹市", "710700": "嘉义市", "710800": "桃园市"},
    "710100": "内湖区 南港区 中正区 松山区 信义区 大安区 中山区 文山区 大同区 万华区 士林区 北投区",
    "710200": "新兴区 前金区 芩雅区 盐埕区 鼓山区 旗津区 前镇区 三民区 左营区 楠梓区 小港区",
    "710300": {"710301": "仁爱区", "710302": "信义区", "710303": "中正区", "710304": "暖暖区",
               "710305": "安乐区", "710307": "七堵区"},
    "710400": "中区 东区 南区 西区 北区 北屯区 西屯区 南屯区",
    "710500": "中西区 东区 南区 北区 安平区 安南区",
    "710600": "东区 北区 香山区",
    "710700": "东区 西区",
    "710800": "中坜区 平镇区 龙潭县 杨梅区 新屋区 观音区 桃园区 龟山区",
    "810000": {"810100": "香港岛", "810200": "九龙", "810300": "新界"},
    "810100": ("810001", "中西区 湾仔区 东区 南区"),
    "810200": ("810005", "油尖旺区 深水埗区 九龙城区 黄大仙区 观塘区"),
    "810300": ("810010", "荃湾区 屯門区 元朗区 北区 大埔区 西贡区 沙田区 葵青区 离岛区"),
    "820000": {"820100": "澳门半岛", "820200": "氹仔岛", "820300": "路环岛"},
    "820100": ("820001", "花地玛堂区 圣安多尼堂区 大堂区 望德堂区 风顺堂区"),
    "820200": ("820006", "嘉模堂区"),
    "820300": ("820007", "圣方济各堂区"),
}


def own_entries():
    out = {}
    for parent, value in OWN.items():
        if isinstance(value, dict):
            out[parent] = value
            continue
        if isinstance(value, tuple):
            first, names = int(value[0]), value[1].split()
        else:
            first, names = int(parent) + 1, value.split()
        out[parent] = {str(first + i): name for i, name in enumerate(names)}
    return out


def build(source):
    provinces = source["86"]
    table = {"86": dict(provinces)}
    for province in provinces:
        if province[:2] in ("71", "81", "82"):
            continue
        cities = source.get(province, {})
        table[province] = dict(cities)
        for city in cities:
            districts = source.get(city, {})
            if len(districts) > 1:
                districts = {c: n for c, n in districts.items() if n != "市辖区"}
            table[city] = dict(districts)
    table.update(own_entries())

    def ordered(entries):
        return {k: entries[k] for k in sorted(entries, key=lambda c: (len(c), c))}

    keys = ["86"] + sorted((k for k in table if k != "86"), key=lambda c: (len(c), c))
    return {k: ordered(table[k]) for k in keys}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_region_table.py <china-area-data data.json> <out.json>")
    with open(sys.argv[1], encoding="utf-8") as f:
        table = build(json.load(f))
    cities = [c for p in table["86"] for c in table.get(p, {})]
    districts = sum(len(table.get(c, {})) for c in cities)
    print(f"parents {len(table)}, city-level {len(cities)}, district-level {districts}")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
