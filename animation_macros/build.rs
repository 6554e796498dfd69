//! Compiles the C++ into an archive under `OUT_DIR`, and has cargo link it in.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, ExitCode, Stdio};
use std::sync::Mutex;
use std::thread;

/// The folders that hold the C++, from the root of the package.
const FOLDERS: [&str; 3] = ["animation_macros/src", "macro_utils/src", "platform"];

/// Optimised whatever the profile: cargo's is meant for the user's code, not for their compiler.
const FLAGS: [&str; 5] = ["-std=c++20", "-O2", "-fPIC", "-fvisibility=hidden", "-pipe"];

const CXX: Tool = Tool {
    role: "C++ compiler",
    variables: ["HOST_CXX", "CXX"],
    default: "c++",
};
const AR: Tool = Tool {
    role: "archiver",
    variables: ["HOST_AR", "AR"],
    default: "ar",
};

fn main() -> ExitCode {
    match build() {
        Ok(()) => ExitCode::SUCCESS,
        Err(message) => {
            eprintln!("error: {message}");
            ExitCode::FAILURE
        }
    }
}

fn build() -> Result<(), String> {
    let out = PathBuf::from(env::var_os("OUT_DIR").ok_or("cargo has not set OUT_DIR")?);
    let mut sources = Vec::new();
    for folder in FOLDERS {
        find_sources(Path::new(folder), &mut sources)
            .map_err(|error| format!("cannot list the sources in {folder}: {error}"))?;
    }
    sources.sort();
    let objects: Vec<_> = (0..sources.len())
        .map(|index| out.join(format!("{index}.o")))
        .collect();
    compile(&sources, &objects)?;

    let archive = out.join("libquarn_animation_macros_cpp.a");
    let _ = fs::remove_file(&archive); // An old one would keep the objects of deleted sources.
    AR.run(|ar| ar.arg("crs").arg(&archive).args(&objects))?;

    for variable in CXX.variables.iter().chain(&AR.variables) {
        println!("cargo::rerun-if-env-changed={variable}");
    }
    println!("cargo::rustc-link-search=native={}", out.display());
    println!("cargo::rustc-link-lib=static=quarn_animation_macros_cpp");
    link_standard_library()
}

/// Links a private copy of the C++ library, where the machine has one to link. The shared one may
/// be in use by the host too, and LLVM sets it to abort the process when memory runs out.
fn link_standard_library() -> Result<(), String> {
    let answer = CXX.run(|cxx| cxx.arg("-print-file-name=libstdc++.a"))?;
    let library = Path::new(answer.trim());
    match library.parent() {
        Some(folder) if library.is_file() => {
            println!("cargo::rustc-link-search=native={}", folder.display());
            println!("cargo::rustc-link-lib=static=stdc++");
        }
        _ => println!("cargo::rustc-link-lib=stdc++"),
    }
    Ok(())
}

/// Collects the sources below the folder, and has cargo watch them and the headers.
fn find_sources(folder: &Path, sources: &mut Vec<PathBuf>) -> std::io::Result<()> {
    for entry in fs::read_dir(folder)? {
        let path = entry?.path();
        let extension = path.extension().unwrap_or_default();
        if path.is_dir() && !path.ends_with("tests") {
            find_sources(&path, sources)?;
        } else if extension == "cpp" || extension == "hpp" {
            println!("cargo::rerun-if-changed={}", path.display());
            if extension == "cpp" {
                sources.push(path);
            }
        }
    }
    Ok(())
}

/// Compiles each source to its object, as many at once as cargo allows.
fn compile(sources: &[PathBuf], objects: &[PathBuf]) -> Result<(), String> {
    let jobs = env::var("NUM_JOBS").map_or(1, |jobs| jobs.parse().unwrap_or(1));
    let queue = Mutex::new(sources.iter().zip(objects));
    let next = || queue.lock().unwrap().next();
    let work = || {
        while let Some((source, object)) = next() {
            CXX.run(|cxx| {
                cxx.args(FLAGS).args(["-I.", "-c"]).arg(source);
                cxx.arg("-o").arg(object)
            })?;
        }
        Ok(())
    };
    thread::scope(|scope| {
        let workers: Vec<_> = (0..jobs).map(|_| scope.spawn(work)).collect();
        workers.into_iter().try_for_each(|w| w.join().unwrap())
    })
}

/// A program that an environment variable may name, with arguments as in `CXX="ccache g++"`.
struct Tool {
    role: &'static str,
    /// The first that is set counts. The plug-in runs on the building machine, and in a cross
    /// build the second names a tool for the target.
    variables: [&'static str; 2],
    default: &'static str,
}

impl Tool {
    /// The variable that counts, and its value.
    fn setting(&self) -> (&str, String) {
        let read = |variable| (variable, env::var(variable).unwrap_or_default());
        let [host, plain] = self.variables.map(read);
        if host.1.trim().is_empty() {
            plain
        } else {
            host
        }
    }

    /// Runs it, and returns its standard output.
    fn run(&self, arguments: impl FnOnce(&mut Command) -> &mut Command) -> Result<String, String> {
        let role = self.role;
        let (variable, setting) = self.setting();
        let mut words = setting.split_whitespace();
        let program = words.next().unwrap_or(self.default);
        let mut command = Command::new(program);
        command.args(words).stderr(Stdio::inherit());
        match arguments(&mut command).output() {
            Ok(done) if done.status.success() => Ok(String::from_utf8_lossy(&done.stdout).into()),
            Ok(done) => Err(format!("the {role} failed ({}): {command:?}", done.status)),
            Err(error) => Err(format!(
                "no {role} found: cannot run `{program}`: {error}\n\
                 quarn_animation_macros is written in C++20. Install g++ or clang++, \
                 or set {variable} to your {role}."
            )),
        }
    }
}
