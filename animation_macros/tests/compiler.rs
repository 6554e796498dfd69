//! The plug-in as a user meets it: built by cargo and loaded by the real compiler.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::OnceLock;

const PLUG_IN: &str = env!("CARGO_MANIFEST_DIR");
const SCRATCH: &str = env!("CARGO_TARGET_TMPDIR");

const ITEM: &str = "#[derive(quarn_animation_macros::AnimationEvent)] pub struct S;";

/// Runs the command, and returns all that it printed as a success or as a failure.
fn run(command: &mut Command) -> Result<String, String> {
    let output = command.output().expect("the program starts");
    let text = String::from_utf8_lossy(&[output.stdout, output.stderr].concat()).into_owned();
    assert!(output.status.code().is_some(), "it was killed:\n{text}");
    if output.status.success() {
        Ok(text)
    } else {
        Err(text)
    }
}

#[track_caller]
fn succeeds(command: &mut Command) -> String {
    run(command).unwrap_or_else(|text| panic!("{command:?} failed:\n{text}"))
}

#[track_caller]
fn assert_contains(text: &str, expected: &str) {
    assert!(text.contains(expected), "no {expected:?} in:\n{text}");
}

fn cargo(directory: impl AsRef<Path>, arguments: &str) -> Command {
    let mut command = Command::new(env!("CARGO"));
    command.current_dir(directory).args(arguments.split(' '));
    command.args([
        "--quiet",
        "--offline",
        "--target-dir",
        &format!("{SCRATCH}/target"),
    ]);
    command
}

/// The plug-in and the probe, as a plain `cargo build` makes them.
fn libraries() -> &'static [String; 2] {
    static LIBRARIES: OnceLock<[String; 2]> = OnceLock::new();
    LIBRARIES.get_or_init(|| {
        succeeds(&mut cargo(PLUG_IN, "build --lib --example probe"));
        ["libquarn_animation_macros", "examples/libprobe"]
            .map(|name| format!("{SCRATCH}/target/debug/{name}.so"))
    })
}

/// A crate of a user's.
struct User {
    directory: PathBuf,
}

impl User {
    /// A crate without a manifest.
    fn new(name: &str, source: &str) -> Self {
        let directory = Path::new(SCRATCH).join(name);
        let _ = fs::remove_dir_all(&directory);
        fs::create_dir_all(directory.join("src")).unwrap();
        fs::write(directory.join("src/lib.rs"), source).unwrap();
        Self { directory }
    }

    fn manifest_path(&self) -> PathBuf {
        self.directory.join("Cargo.toml")
    }

    /// Writes a manifest whose `table` lists the plug-in and these crates of the family.
    fn depends_on(self, edition: u32, table: &str, crates: &[&str]) -> Self {
        let mut manifest = format!(
            "package = {{ name = 'user', edition = '{edition}' }}\n[workspace]\n[{table}]\n\
             quarn_animation_macros.path = '{PLUG_IN}'\n"
        );
        for name in crates {
            manifest += &format!("{name}.path = '{PLUG_IN}/example/family/{name}'\n");
        }
        fs::write(self.manifest_path(), manifest).unwrap();
        self
    }

    /// The bare compiler, started through `launcher`, for what cargo would refuse first.
    fn rustc(&self, launcher: &[&str]) -> Command {
        // The compiler itself, not rustup's proxy for it.
        let sysroot = succeeds(Command::new("rustc").arg("--print=sysroot"));
        let [plug_in, probe] = libraries();
        let mut command = Command::new("env");
        command
            .args(launcher)
            .arg(Path::new(sysroot.trim()).join("bin/rustc"))
            .args([
                "--edition=2021",
                "--crate-type=lib",
                "--emit=metadata",
                "src/lib.rs",
            ])
            .arg(format!("--extern=quarn_animation_macros={plug_in}"))
            .arg(format!("--extern=probe={probe}"))
            .current_dir(&self.directory)
            .env("CARGO_MANIFEST_DIR", &self.directory);
        command
    }
}

const OWN_KEYS: &[&str] = &["quarn_ecs", "quarn_animation"];

#[test]
fn reaches_the_family_however_it_is_listed() {
    let cases: [(&str, &[&str], &str); 4] = [
        ("dependencies", OWN_KEYS, "quarn_animation"),
        ("dependencies", &["quarn"], "quarn::animation"),
        ("dependencies", &["quarn", "quarn_ecs"], "quarn::animation"),
        ("dev-dependencies", &["quarn"], "quarn::animation"),
    ];
    for (index, (table, crates, animation)) in cases.into_iter().enumerate() {
        let source = format!("{ITEM} pub fn event() -> impl {animation}::AnimationEvent {{ S }}");
        let user = User::new(&format!("listed{index}"), &source).depends_on(2021, table, crates);
        assert_eq!(succeeds(&mut cargo(&user.directory, "build --tests")), "");
    }
}

#[test]
fn derives_for_awkward_items_in_every_edition() {
    let cases = [
        (
            2015,
            "{ struct dyn<async, try: ?Sized = Send + 'static>(async, Box<try>); } dyn<u8>;
             { enum await { async, dyn(Box<for<'x> Fn(&'x u8) + Send>) } } await;
             { struct S<T: async::<u8>>(T); trait async<A> {} impl async<u8> for u8 {} } S<u8>;
             { enum E { A = async | 1, B = 4 | 2 } const async: isize = 0; } E;",
        ),
        (2018, "{ struct gen<union>(union); } gen<u8>;"),
        (2021, "{ struct S<'r#a, 'a_>(&'a &'a_ u8); } S<'a, 'a>;"),
        (
            2024,
            "{ struct S<F: AsyncFn() -> u8>(F); } S<fn() -> std::future::Ready<u8>>;",
        ),
    ];
    for (edition, rows) in cases {
        let source = format!(
            "{}table! {{ {rows} }}",
            include_str!("fixtures/awkward_items.rs")
        );
        let user = User::new(&format!("awkward{edition}"), &source);
        let user = user.depends_on(edition, "dependencies", OWN_KEYS);
        succeeds(&mut cargo(&user.directory, "check"));
    }
}

#[test]
fn errors_about_the_item_point_at_the_users_own_tokens() {
    let source = "#[derive(quarn_animation_macros::AnimationEvent)]\n#[deprecated]\npub struct Old;\n\
                  #[derive(quarn_animation_macros::AnimationEvent)]\npub struct S<T: Missing>(T);";
    let user = User::new("spans", source).depends_on(2021, "dependencies", OWN_KEYS);
    let text = run(&mut cargo(&user.directory, "check --message-format=short")).unwrap_err();
    // Only the generated code uses `Old`.
    assert_contains(
        &text,
        "src/lib.rs:3:12: warning: use of deprecated struct `Old`",
    );
    assert_contains(&text, "src/lib.rs:5:17: error[E0405]");
    assert!(!text.contains("src/lib.rs:4:"), "{text}");
}

#[test]
fn what_is_no_item_is_a_compile_error_at_its_token() {
    let source = "probe::derive! { struct S<T U>; }\nprobe::derive! { enum S { A = } }";
    let mut rustc = User::new("no_item", source).rustc(&[]);
    let text = run(rustc.arg("--error-format=short")).unwrap_err();
    assert_contains(&text, "src/lib.rs:1:29: error: expected `,` or `>`\n");
    assert_contains(
        &text,
        "src/lib.rs:2:31: error: unexpected end of input, expected an expression\n",
    );
}

#[test]
fn a_panic_is_an_error_at_the_derive_and_nothing_else() {
    let user = User::new("panics", &format!("{ITEM}\nmod next {{\n{ITEM}\n}}"));
    let manifest = user.manifest_path();
    let path = manifest.display();
    let expect = |launcher: &[&str], message: &str| {
        let text = run(&mut user.rustc(launcher)).unwrap_err();
        let lines = text
            .lines()
            .filter(|line| !line.is_empty() && !line.contains(" |"));
        let error = "error: proc-macro derive panicked";
        let help = format!("= help: message: {message}");
        assert_eq!(
            lines.map(str::trim).collect::<Vec<_>>(),
            [
                [error, "--> src/lib.rs:1:10", &help].as_slice(),
                &[error, "--> src/lib.rs:3:10", &help],
                &["error: aborting due to 2 previous errors"],
            ]
            .concat()
        );
    };

    expect(
        &["-uCARGO_MANIFEST_DIR"],
        "CARGO_MANIFEST_DIR is not defined.",
    );
    expect(
        &[],
        &format!("Cargo manifest does not exist at path {path}"),
    );
    fs::write(&manifest, format!("a = {}", "[".repeat(200_000))).unwrap();
    expect(&[], &format!("Failed to parse cargo manifest: {path}"));
    fs::write(&manifest, b"# caf\xE9").unwrap();
    expect(&[], &format!("Unable to read cargo manifest: {path}"));
    // A sparse file that is larger than the memory allowed.
    fs::File::create(&manifest)
        .unwrap()
        .set_len(32 << 30)
        .unwrap();
    expect(
        &["prlimit", "--as=8000000000"],
        &format!("Unable to read cargo manifest: {path}"),
    );
    fs::remove_file(&manifest).unwrap();
}

#[test]
fn the_boundary_is_clean_under_valgrind() {
    // A panic in each request that can make one, a compile error, and then the derive itself.
    let source = "probe::derive_unserved! { struct S { opened: u8 } }
                  probe::derive_unserved! { struct Lexed; }
                  probe::derive_unserved! { answered }
                  probe::derive! { struct S { a: u8 b: u8 } }
                  #[derive(quarn_animation_macros::AnimationEvent)] struct S<'a, T>(&'a T);";
    let user = User::new("valgrind", source);
    let valgrind = [
        "RUST_BACKTRACE=0",
        "valgrind",
        "--log-file=valgrind.log",
        "--leak-check=full",
        "--show-leak-kinds=definite,indirect",
        "--num-callers=50",
    ];
    for (manifest, last_call_panics) in [("dependencies.quarn = '1'", false), ("[", true)] {
        fs::write(user.manifest_path(), manifest).unwrap();
        let text = run(&mut user.rustc(&valgrind)).unwrap_err();
        assert_eq!(
            text.matches("error: proc macro panicked").count(),
            3,
            "{text}"
        );
        assert_contains(&text, "message: procedural macro API is used outside");
        assert_contains(&text, "error: expected `,`");
        assert_eq!(
            text.contains("error: proc-macro derive panicked"),
            last_call_panics,
            "{text}"
        );

        // The compiler has reports of its own; ours would have one of our frames in them.
        let log = fs::read_to_string(user.directory.join("valgrind.log")).unwrap();
        assert_contains(&log, "ERROR SUMMARY");
        let ours = |line: &&str| {
            line.contains(" 0x") && (line.contains("quarn") || line.contains("probe"))
        };
        assert_eq!(log.lines().find(ours), None, "{log}");
    }
}

#[test]
fn exports_only_the_compilers_two_symbols() {
    let symbols = succeeds(Command::new("nm").args(["-D", "--defined-only", &libraries()[0]]));
    assert_eq!(symbols.lines().count(), 2, "{symbols}");
    assert_contains(&symbols, " __rustc_proc_macro_decls_");
    assert_contains(&symbols, " rust_metadata_quarn_animation_macros_");
}

#[test]
fn registers_one_documented_derive_that_claims_no_attribute() {
    succeeds(&mut cargo(PLUG_IN, "doc"));
    let page = |name| {
        let path = format!("{SCRATCH}/target/doc/quarn_animation_macros/{name}");
        fs::read_to_string(path).unwrap()
    };
    assert_contains(
        &page("sidebar-items.js"),
        r#"{"derive":["AnimationEvent"]}"#,
    );
    assert_contains(
        &page("index.html"),
        "\"docblock\"><p>Macros for deriving animation behaviors.</p>\n</div>",
    );
    let derive = page("derive.AnimationEvent.html");
    // A claimed attribute would be listed in this block.
    assert_contains(&derive, "<code>#[derive(AnimationEvent)]</code></pre>");
    assert_contains(
        &derive,
        "\"docblock\"><p>Implements the <code>AnimationEvent</code> trait for a type - see the trait\n\
         docs for an example usage.</p>\n</div>",
    );
}

/// As in a cross build of a project that has vendored the plug-in.
#[test]
fn builds_from_the_packages_own_files_with_the_hosts_tools() {
    let copy = Path::new(SCRATCH).join("packaged");
    let _ = fs::remove_dir_all(&copy);
    for file in succeeds(&mut cargo(PLUG_IN, "package --list --allow-dirty")).lines() {
        // Cargo also lists the files that it would generate.
        if let Ok(bytes) = fs::read(Path::new(PLUG_IN).join(file)) {
            fs::create_dir_all(copy.join(file).parent().unwrap()).unwrap();
            fs::write(copy.join(file), bytes).unwrap();
        }
    }
    let mut build = Command::new(env!("CARGO"));
    build.args(["build", "--offline", "--target-dir=target"]);
    build.envs([("CXX", "false"), ("HOST_CXX", "c++")]);
    build.envs([("AR", "false"), ("HOST_AR", "ar")]);
    succeeds(build.current_dir(copy));
}

#[test]
fn says_plainly_when_there_is_no_cpp_compiler() {
    let mut cargo = Command::new(env!("CARGO"));
    cargo.args([
        "check",
        "--offline",
        "--target-dir",
        &format!("{SCRATCH}/no_compiler"),
    ]);
    let text = run(cargo.env("HOST_CXX", "").env("CXX", "no-such-c++")).unwrap_err();
    assert_contains(&text, "no C++ compiler found: cannot run `no-such-c++`");
}
