"""Runs the save decoding target over a seed corpus of valid saves and a
bounded number of mutated ones, with a fixed seed so a failing case comes
back on the next run. Every case must exit 0 with no sanitizer report.

usage: run_save_decode_fuzz.py TARGET FIXTURE_DIR [--cases N] [--seed S]
"""

import argparse
import base64
import concurrent.futures
import glob
import gzip
import json
import os
import random
import subprocess
import zlib

BASE64_ALPHABET = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="


def raw_deflate(data, level=zlib.Z_DEFAULT_COMPRESSION):
    deflate = zlib.compressobj(level, zlib.DEFLATED, -15)
    return deflate.compress(data) + deflate.flush()


def encode(text, level=zlib.Z_DEFAULT_COMPRESSION):
    return base64.b64encode(raw_deflate(text, level))


def seed_texts(fixture_dir):
    texts = [b"{}", b'{"LaunchCount":3}', b'{"LaunchCount":2147483647,"MissionIndex":-1}',
             b'{"Currencies":{"Gold":12,"Wood":-5},"PurchaseTransactionsId":["a","b"]}']
    for path in sorted(glob.glob(os.path.join(fixture_dir, "*.json"))):
        with open(path, "rb") as file:
            texts.append(json.dumps(json.loads(file.read()), separators=(",", ":")).encode())
    return texts


def seed_files(texts):
    """Valid saves at every zlib level, and the foreign framings and shapes a
    save written by another tool might have."""
    files = [encode(text, level) for text in texts for level in (0, 1, 6, 9)]
    sample = texts[-1]
    files += [base64.b64encode(zlib.compress(sample)), base64.b64encode(gzip.compress(sample)),
              base64.b64encode(sample), sample, b"", b"=", b"\n" + encode(sample) + b"\n",
              encode(b"[1,2,3]"), encode(b'"text"'), encode(b"null"), encode(b'{"LaunchCount":"three"}'),
              encode(b'{"LaunchCount":1e400}'), encode(b'{"LaunchCount":99999999999}'),
              encode(b'{"MissionProgress":{"Progress":"NaN"}}'), encode("{\"ApplicationVersion\":\"\u00e9\u6f22\"}".encode()),
              encode(b"\xff\xfe{}"), encode(b" " * (64 * 1024 * 1024 + 1))]
    return files


def mutate_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        choice = rng.randrange(5)
        at = rng.randrange(len(data) + 1)
        if choice == 0 and data:
            data[min(at, len(data) - 1)] ^= 1 << rng.randrange(8)
        elif choice == 1:
            del data[at:at + rng.randint(1, 16)]
        elif choice == 2:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        elif choice == 3:
            del data[at:]
        else:
            data[at:at] = data[at:at + rng.randint(1, 64)] * rng.randint(1, 4)
    return bytes(data)


def mutate_base64(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        if data:
            data[rng.randrange(len(data))] = rng.choice(BASE64_ALPHABET)
    return bytes(data)


def mutate_json(text, rng):
    """Changes the record, not the framing, so the parser and the schema see it."""
    replacements = [b"2147483648", b"-2147483649", b"1e39", b"null", b'"x"', b"[]", b"{}", b"true", b"0.1",
                    b'"\\ud800"', b"-0", b"18446744073709551616"]
    data = bytearray(text)
    for _ in range(rng.randint(1, 3)):
        digits = [index for index, byte in enumerate(data) if byte in b"0123456789" or byte in b"tfn\""]
        if digits and rng.random() < 0.7:
            at = rng.choice(digits)
            end = at
            while end < len(data) and data[end] not in b",}]":
                end += 1
            data[at:end] = rng.choice(replacements)
        else:
            data = bytearray(mutate_bytes(bytes(data), rng))
    return bytes(data)


def cases(fixture_dir, count, seed):
    rng = random.Random(seed)
    texts = seed_texts(fixture_dir)
    files = seed_files(texts)
    yield from files
    mutators = [
        lambda: mutate_bytes(rng.choice(files[:len(texts) * 4]), rng),
        lambda: mutate_base64(rng.choice(files[:len(texts) * 4]), rng),
        lambda: base64.b64encode(mutate_bytes(raw_deflate(rng.choice(texts)), rng)),
        lambda: encode(mutate_json(rng.choice(texts), rng)),
    ]
    for _ in range(count):
        yield rng.choice(mutators)()


def run_case(target, data):
    done = subprocess.run([target], input=data, capture_output=True, timeout=120)
    report = done.stderr.decode("utf-8", "replace")
    if done.returncode != 0 or "runtime error:" in report or "Sanitizer" in report:
        return f"exit {done.returncode}\n{report[-2000:]}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target")
    parser.add_argument("fixtures")
    parser.add_argument("--cases", type=int, default=600)
    parser.add_argument("--seed", type=int, default=22)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    corpus = list(cases(args.fixtures, args.cases, args.seed))
    findings = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for data, finding in zip(corpus, pool.map(lambda data: run_case(args.target, data), corpus)):
            if finding:
                findings.append((data, finding))
    for data, finding in findings[:5]:
        print(f"finding on {len(data)} bytes (Base64 of the case: {base64.b64encode(data[:300]).decode()}):\n{finding}")
    print(f"save decode fuzz: {len(corpus)} cases, {len(findings)} findings")
    raise SystemExit(1 if findings else 0)


if __name__ == "__main__":
    main()
