"""Measures what the plug-in costs, in the real compiler. Run it through scripts/bench."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
CRATES = {"quarn_animation_macros": HERE.parent.parent, "floor": HERE / "floor"}
PLUG_IN, FLOOR = CRATES


def cargo_build(work, crate, *arguments):
    subprocess.run(
        ["cargo", "build", "--quiet", "--offline", "-j8", "--target-dir", work / crate, *arguments],
        cwd=CRATES[crate],
        check=True,
    )


def clean_build(work, crate):
    shutil.rmtree(work / crate, ignore_errors=True)
    start = time.perf_counter()
    cargo_build(work, crate)
    return time.perf_counter() - start


def write_crate(work, source, dependencies=40):
    keys = [f"crate_{i}" for i in range(dependencies - 2)] + ["quarn_ecs", "quarn_animation"]
    entries = "".join(f'{key} = {{ version = "1.0", features = ["std"] }}\n' for key in keys)
    (work / "Cargo.toml").write_text(f'[package]\nname = "user"\n\n[dependencies]\n{entries}')
    (work / "user.rs").write_text(source)


def rustc(work, library, *arguments):
    """Starts the compiler on the written crate, with the library as `macros`."""
    return subprocess.Popen(
        ["rustc", "--edition=2021", "--crate-type=lib", "--emit=metadata", "user.rs"]
        + ["--extern", f"macros={library}", *arguments],
        cwd=work,
        env=os.environ | {"CARGO_MANIFEST_DIR": str(work), "RUSTC_BOOTSTRAP": "1"},
        stderr=subprocess.PIPE,
        text=True,
    )


def expansion(work, crate):
    """The seconds of `expand_crate`. What the compiler does after that is not waited for."""
    library = work / crate / "debug" / f"lib{crate}.so"
    with rustc(work, library, "-Ztime-passes", "-Ztime-passes-format=json") as compiler:
        for line in compiler.stderr:
            if line.startswith("error"):
                sys.exit(line + compiler.stderr.read())
            if found := re.search(r'"pass":"expand_crate","time":([^,]+)', line):
                compiler.kill()
                return float(found[1])
    sys.exit("the compiler did not report its expand_crate time")


def items(count, fields=1, params=0):
    generics = "T: Clone" + "".join(f", P{i}: Clone" for i in range(params))
    body = "".join(f"/** A field. */ pub f{i}: Option<Vec<T>>, " for i in range(fields))
    return "use macros::AnimationEvent;\n" + "".join(
        f"#[derive(AnimationEvent)] struct S{i}<{generics}> where T: Send {{ {body}}}\n"
        for i in range(count)
    )


def compare(work, label, measure, runs):
    """The best of several runs, with the plug-in and the floor taking turns."""
    times = [(measure(work, PLUG_IN), measure(work, FLOOR)) for _ in range(runs)]
    ours, floor = map(min, zip(*times))
    print(f"  {label:28}{ours * 1e3:9.1f} ms{floor * 1e3:9.1f} ms{ours / floor:7.2f} x", flush=True)


def growth(work, label, write):
    times = []
    for size in (5_000, 10_000, 20_000, 40_000):
        write(size)
        best = min(expansion(work, PLUG_IN) for _ in range(5))
        times.append(f"{best / size * 1e6:9.2f}")
    print(f"  {label:28}{''.join(times)}", flush=True)


def memory(work):
    cargo_build(work, PLUG_IN, "--example", "probe")
    write_crate(work, "macros::repeat! { struct S<'a, T: Clone> { pub a: &'a T } }")
    with rustc(work, work / PLUG_IN / "debug/examples/libprobe.so") as compiler:
        print(compiler.stderr.read(), end="")
    if compiler.returncode != 0:
        sys.exit("the probe failed")


def main(work):
    print(f"{'Against the floor':30}{'plug-in':>12}{'floor':>12}{'ratio':>9}")
    compare(work, "clean cargo build -j8", clean_build, runs=5)
    for count, fields in ((2_000, 3), (150, 100)):
        write_crate(work, items(count, fields))
        compare(work, f"{count:,} items of {fields} fields", expansion, runs=21)

    print(f"\n{'Microseconds for each, among':30}    5,000   10,000   20,000   40,000")
    growth(work, "fields", lambda size: write_crate(work, items(1, fields=size)))
    growth(work, "parameters", lambda size: write_crate(work, items(1, params=size)))
    growth(work, "dependencies", lambda size: write_crate(work, items(1), dependencies=size))

    print("\nThe compiler's resident memory")
    memory(work)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as directory:
        main(Path(directory))
