#!/usr/bin/env python3
"""Writes the seed corpora of the record, channel and scale-frame targets (fuzz/corpus/<target>/).
The store target's sealed seed comes from the target itself (ORVANE_FUZZ_STORE_SEED)."""
import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RECORD_READERS = 89  # kRecordReaders in records_fuzz.cpp


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def records():
    fixtures = os.path.join(HERE, '..', 'tools', 'sandbox_cloud', 'fixtures', 'v1')
    shapes = []
    for root, _, files in sorted(os.walk(fixtures)):
        for f in sorted(files):
            with open(os.path.join(root, f), encoding='utf-8') as fh:
                data = json.load(fh).get('data')
            if isinstance(data, dict):
                shapes.append(data)
                for v in data.values():
                    if isinstance(v, list) and v and isinstance(v[0], dict):
                        shapes.append(v[0])
    shapes.sort(key=lambda s: len(json.dumps(s)))
    small = [s for s in shapes if len(json.dumps(s, ensure_ascii=False).encode()) < 1500][:40]
    for i, shape in enumerate(small):
        reader = 1 + i % (RECORD_READERS - 1)
        write('records', 'fixture-%02d' % i, bytes([reader]) + json.dumps(shape, ensure_ascii=False).encode())
    checks = ['0', '-12', '18446744073709551615', '1e308', '-0.0', '"12.50"', '" 7 "', '"1,234"', '"true"', '"TRUE"',
              'true', 'null', '[1,"2",null]', '{"a":1}', '"6212345678901234567"', '"28123456789012345"', '""',
              '"9223372036854775808"', '"0x1F"', '"1e-400"', '"NaN"', '"中文"']
    for i, c in enumerate(checks):
        write('records', 'check-%02d' % i, b'\x00' + c.encode())
    write('records', 'strict-bool', bytes([5]) + b'{"is_default":"yes","list":[1,{}],"items":[3]}')
    # Numbers that are no numbers, or beyond every money field: a sale line (reader 24), goods
    # (68), prices (75).
    for i, c in enumerate(['"nan"', '"inf"', '"-Infinity"', '"1e400"', '1e400', '"1e308"', '1e308', '1000000000000.5']):
        write('records', 'non-number-%02d' % i, b'\x00' + c.encode())
    write('records', 'non-number-sale-item', bytes([24]) + b'{"prc":"inf","qty":1e400,"amt":"nan","oprc":1e308}')
    write('records', 'non-number-skus', bytes([68]) + b'{"weight":"1e400","cur_stock":"-inf","stock":1e308}')
    write('records', 'non-number-prc', bytes([75]) + b'{"pur_prc":"NaN","last_prc":1e400,"last_oprc":"inf"}')


def size(n):
    if n < 254:
        return bytes([n])
    if n <= 0xffff:
        return b'\xfe' + struct.pack('<H', n)
    return b'\xff' + struct.pack('<I', n)


def pad(out, a):
    while len(out) % a:
        out.append(0)


def enc(out, v):
    if v is None:
        out.append(0)
    elif v is True:
        out.append(1)
    elif v is False:
        out.append(2)
    elif isinstance(v, int):
        if -2**31 <= v < 2**31:
            out.append(3); out += struct.pack('<i', v)
        else:
            out.append(4); out += struct.pack('<q', v)
    elif isinstance(v, float):
        out.append(6); pad(out, 8); out += struct.pack('<d', v)
    elif isinstance(v, str):
        b = v.encode(); out.append(7); out += size(len(b)); out += b
    elif isinstance(v, bytes):
        out.append(8); out += size(len(v)); out += v
    elif isinstance(v, tuple):  # (kind, values) for typed lists
        kind, vals = v
        code, fmt, a = {'i32': (9, '<i', 4), 'i64': (10, '<q', 8), 'f64': (11, '<d', 8), 'f32': (14, '<f', 4)}[kind]
        out.append(code); out += size(len(vals)); pad(out, a)
        for x in vals:
            out += struct.pack(fmt, x)
    elif isinstance(v, list):
        out.append(12); out += size(len(v))
        for x in v:
            enc(out, x)
    elif isinstance(v, dict):
        out.append(13); out += size(len(v))
        for k, x in v.items():
            enc(out, k); enc(out, x)


def message(v):
    out = bytearray(); enc(out, v); return bytes(out)


def channel():
    values = [None, True, 7, -2**40, 3.25, '称重', b'\x00\x01\xff', ('i32', [1, -2]), ('i64', [2**40]),
              ('f64', [0.5, -1.0]), ('f32', [1.5]), [1, 'a', [None]], {'method': 'scan', 'args': {'code': '6901234567892'}},
              'x' * 300]
    for i, v in enumerate(values):
        write('channel_codec', 'value-%02d' % i, message(v))
    # method calls: name then arguments
    write('channel_codec', 'call-print', message('printReceipt') + message({'bytes': b'\x1b@hello', 'copies': 1}))
    write('channel_codec', 'call-noargs', message('getPrinters') + message(None))
    # envelopes: 0 + result; 1 + code + message + details (+ stack trace)
    write('channel_codec', 'envelope-ok', b'\x00' + message({'ok': True}))
    write('channel_codec', 'envelope-error', b'\x01' + message('E01') + message('纸张用完') + message(None))
    write('channel_codec', 'envelope-trace', b'\x01' + message('E02') + message(None) + message([1]) + message('at x'))


def scale_frames():
    # What the port of a shop scale hands over in one read: frames between STX/SOH and CR/LF/ETX,
    # in kilograms with a sign, or fixed fields whose first one holds grams; cut and joined reads.
    frames = {
        'kg-stable': b'\x02ST GS +001.250kg\r',
        'kg-unstable': b'\x02US GS +000.905kg\r',
        'kg-negative': b'\x02ST GS -000.120kg\r\n',
        'kg-zero': b'\x02ST GS +000.000kg\r\n',
        'kg-net': b'ST NT +  12.345 kg\r\n',
        'kg-commas': b'ST,GS,+001.250kg\r\n',
        'kg-decimal-comma': b'\x02ST GS +001,250kg\x03',
        'kg-two-reads': b'\x02ST GS +001.250kg\r\x02ST GS +001.260kg\r\x02ST G',
        'kg-cut': b'\x02ST GS +001.2',
        'grams-fixed': b'\x01001250 000000 000000\r\n',
        'grams-price-total': b'\x02' + b'002500 001580 003950' + b'\x03',
        'grams-negative': b'\x02-01250 0 0\x03',
        'grams-overload': b'\x02999999 0 0\x03',
        'weight-label': b'WT:  001.250 kg\r\n',
        'dc4-separated': b'\x14' + b'ST GS +000.500kg' + b'\x14',
        'eot-end': b'\x02+000.750kg\x04',
        'high-bytes': b'\x02ST GS +0\xb00.5\xffkg\r',
        'digits-only': b'\x0212500\r',
        'short-pieces': b'\x021.2\r\x02kg\r',
        'long-reading': b'\x02ST GS +' + b'9' * 320 + b'kg\r',
    }
    for name, data in frames.items():
        write('scale_frame', name, data)


records()
channel()
scale_frames()
