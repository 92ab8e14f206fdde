#!/usr/bin/env python3
"""The CI examples of docs/suites.md, run as their engines would run them.

    check-ci.py SOURCE_DIR BUILD_DIR        exit 77: no YAML reader for Python

Each example is the fenced block after "<!-- ci: github -->" or "<!-- ci: kubernetes -->".
Both must parse as YAML. Then, in a folder that stands for the checkout (cmake/, scripts/ and
examples/ are the source's, build/win32 the build's):

github: every job of the workflow in the order its "needs" give, every matrix value a job of
its own, each step's "run" in the shell the workflow names, its ${{ ... }} expressions taken
as the engine takes them and its "if" honoured (a failing step skips the steps after it that
have no "if"; "fail-fast" left on cancels the matrix's other jobs at the first failure).
actions/checkout is the folder itself, upload-artifact and download-artifact copy files as
those actions do (a folder's contents under its own root; "pattern" and "merge-multiple").
The set-up and build steps are checked, not run: this test runs inside the build they make.
What must come of it with examples/suite, whose second script fails: every shard runs, the
failing one's job fails, its report and artefacts are uploaded, the merge runs, reads every
shard's report, fails with the suite's code 1, and its report is uploaded with three cases.

kubernetes: the indexed Job's pods, one per completion index with JOB_COMPLETION_INDEX set,
then the merge Job's pod, each container's command run in the folder with the volume's
mount path standing for a folder of the test's own. Each shard pod must end with 0 (its
scripts ran); the merge ends with 1 and its report has three cases.
"""
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

try:
    import yaml
except ImportError:
    print("skipped: this python3 has no yaml module (scripts/bootstrap.sh installs python3-yaml)")
    sys.exit(77)

SRC, BUILD = sys.argv[1], sys.argv[2]
failures = []


def fail(what):
    print("FAIL " + what)
    failures.append(what)


def blocks(page):
    """The fenced blocks after each "<!-- ci: NAME -->" marker, by name."""
    found, name, inside, lines = {}, None, False, []
    with open(page, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^<!-- ci: ([a-z]+) -->$", line.rstrip("\n"))
            if m:
                name = m.group(1)
            elif line.startswith("```"):
                if inside:
                    found[name] = "".join(lines)
                    inside, name, lines = False, None, []
                elif name:
                    inside = True
            elif inside:
                lines.append(line)
    return found


def checkout(work):
    here = os.path.join(work, "checkout")
    os.makedirs(os.path.join(here, "build"))
    for d in ("cmake", "scripts", "examples"):
        os.symlink(os.path.join(SRC, d), os.path.join(here, d))
    os.symlink(BUILD, os.path.join(here, "build", "win32"))
    return here


def run_shell(shell, text, cwd, env, log):
    """A step's script in its shell, as the runner writes it to a file and runs it."""
    script = os.path.join(cwd, ".step.sh")
    with open(script, "w") as f:
        f.write(text)
    argv = [a.replace("{0}", script) for a in shell]
    with open(log, "a") as out:
        out.write("+ " + text)
        code = subprocess.call(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out)
    os.remove(script)
    return code


# ---- GitHub Actions ------------------------------------------------------------------------

SHELLS = {
    "bash": ["bash", "--noprofile", "--norc", "-eo", "pipefail", "{0}"],
    None: ["bash", "-e", "{0}"],
    "sh": ["sh", "-e", "{0}"],
}


def expand(text, context, where):
    """${{ matrix.X }} and the like; an expression this test does not know is a failure, so
    that the example cannot grow one that nobody ran."""

    def one(m):
        expr = m.group(1).strip()
        if expr.startswith("matrix.") and expr[7:] in context["matrix"]:
            return str(context["matrix"][expr[7:]])
        fail("%s: the test does not know the expression ${{ %s }}" % (where, expr))
        return ""

    return re.sub(r"\$\{\{(.*?)\}\}", one, str(text))


def condition(cond, state, where):
    """A step's or job's "if" against what ran before it."""
    if cond is None:
        return not state["failed"]
    c = str(cond).strip()
    m = re.fullmatch(r"\$\{\{(.*)\}\}", c)
    if m:
        c = m.group(1).strip()
    table = {
        "!cancelled()": not state["cancelled"],
        "always()": True,
        "success()": not state["failed"],
        "failure()": state["failed"],
        "cancelled()": state["cancelled"],
    }
    if c not in table:
        fail("%s: the test does not know the condition %r" % (where, cond))
        return False
    return table[c]


def upload(store, name, paths, cwd, where):
    """actions/upload-artifact: the files under the paths' common root, with that root cut."""
    given = [p for p in str(paths).split("\n") if p.strip()]
    full = [os.path.normpath(os.path.join(cwd, p.strip())) for p in given]
    present = [p for p in full if os.path.exists(p)]
    if not present:
        fail("%s: uploads nothing (none of %s exists)" % (where, given))
        return
    root = os.path.commonpath(present)
    if len(present) == 1 and os.path.isfile(present[0]):
        root = os.path.dirname(present[0])
    elif len(present) > 1 and not os.path.isdir(root):
        root = os.path.dirname(root)
    if len(present) > 1 and root in present:
        root = os.path.dirname(root)
    dest = os.path.join(store, name)
    if os.path.exists(dest):
        fail("%s: a second artifact named %s" % (where, name))
        return
    for p in present:
        rel = os.path.relpath(p, root)
        if os.path.isdir(p):
            shutil.copytree(p, os.path.join(dest, rel) if rel != "." else dest, dirs_exist_ok=True)
        else:
            os.makedirs(os.path.dirname(os.path.join(dest, rel)), exist_ok=True)
            shutil.copy2(p, os.path.join(dest, rel))


def download(store, w, cwd, where):
    """actions/download-artifact: the artifacts matching the pattern, each into PATH/NAME, or
    all together into PATH with merge-multiple."""
    pattern, path = w.get("pattern"), w.get("path", ".")
    names = sorted(n for n in os.listdir(store) if pattern is None or fnmatch.fnmatch(n, pattern))
    if not names:
        fail("%s: no artifact matches %r" % (where, pattern))
    for n in names:
        dest = os.path.join(cwd, path) if w.get("merge-multiple") else os.path.join(cwd, path, n)
        shutil.copytree(os.path.join(store, n), dest, dirs_exist_ok=True)


def github(text, work):
    doc = yaml.safe_load(text)
    jobs = doc.get("jobs") or {}
    shell_name = ((doc.get("defaults") or {}).get("run") or {}).get("shell")
    if shell_name not in SHELLS:
        fail("github: the test does not know the shell %r" % shell_name)
        return
    store = os.path.join(work, "artifacts")
    os.makedirs(store)
    results = {}  # job id -> "success" / "failure" / "cancelled" / "skipped"
    outcomes = []  # (job, matrix, step name, code) of every step run
    order, left = [], dict(jobs)
    while left:
        ready = [j for j, v in left.items() if all(n in results or n in order for n in as_list(v.get("needs")))]
        if not ready:
            fail("github: the jobs' needs go round in a circle")
            return None
        for j in ready:
            order.append(j)
            del left[j]
            run_job(j, jobs[j], results, outcomes, store, work, shell_name)
    return doc, results, outcomes, store


def as_list(v):
    return [] if v is None else v if isinstance(v, list) else [v]


def run_job(jid, job, results, outcomes, store, work, shell_name):
    needs = as_list(job.get("needs"))
    needs_failed = any(results[n] != "success" for n in needs)
    state = {"failed": needs_failed, "cancelled": False}
    if not condition(job.get("if"), state, "github: job " + jid):
        results[jid] = "skipped"
        return
    strategy = job.get("strategy") or {}
    matrix = strategy.get("matrix") or {}
    keys = [k for k in matrix if k not in ("include", "exclude")]
    combos = [{}]
    for k in keys:
        combos = [dict(c, **{k: v}) for c in combos for v in matrix[k]]
    fail_fast = strategy.get("fail-fast", True)
    verdicts = []
    for i, combo in enumerate(combos):
        if fail_fast and "failure" in verdicts:
            verdicts.append("cancelled")
            continue
        verdicts.append(run_steps(jid, job, combo, i, outcomes, store, work, shell_name))
    results[jid] = ("failure" if "failure" in verdicts else "cancelled" if "cancelled" in verdicts
                    else "success")
    results[jid + "/each"] = verdicts


def run_steps(jid, job, combo, index, outcomes, store, work, shell_name):
    cwd = checkout(os.path.join(work, "%s-%d" % (jid, index)))
    log = os.path.join(work, "%s-%d.log" % (jid, index))
    context = {"matrix": combo}
    state = {"failed": False, "cancelled": False}
    env = dict(os.environ)
    for k, v in (job.get("env") or {}).items():
        env[k] = expand(v, context, "github: job %s env" % jid)
    for n, step in enumerate(job.get("steps") or []):
        where = "github: job %s%s, step %s" % (jid, combo and " " + str(combo) or "", step.get("name", n + 1))
        if not condition(step.get("if"), state, where):
            continue
        name = expand(step.get("name", ""), context, where)
        uses = step.get("uses")
        w = {k: expand(v, context, where) if isinstance(v, str) else v for k, v in (step.get("with") or {}).items()}
        code, text = 0, ""
        if uses:
            if uses == "actions/checkout@v4":
                pass
            elif uses == "actions/upload-artifact@v4":
                upload(store, w["name"], w["path"], cwd, where)
            elif uses == "actions/download-artifact@v4":
                download(store, w, cwd, where)
            else:
                fail("%s: the test does not know the action %s" % (where, uses))
                code = 1
        else:
            text = expand(step.get("run", ""), context, where)
            if text.strip() == "scripts/bootstrap.sh":
                pass  # set-up: what this machine already has
            elif re.fullmatch(r"cmake --preset win32 && cmake --build --preset win32( -j\d+)? --target demoide",
                              text.strip()):
                pass  # the build this test runs in
            else:
                if not text.endswith("\n"):
                    text += "\n"
                code = run_shell(SHELLS[shell_name], text, cwd, env, log)
        outcomes.append((jid, dict(combo), name or uses, code, text))
        if code != 0:
            state["failed"] = True
    return "failure" if state["failed"] else "success"


def cases_of(junit):
    try:
        root = ET.parse(junit).getroot()
    except (OSError, ET.ParseError) as e:
        fail("%s: not a JUnit file: %s" % (junit, e))
        return {}
    verdict = {}
    for tc in root.iter("testcase"):
        kinds = [c.tag for c in tc if c.tag in ("failure", "error", "skipped")]
        verdict[tc.get("name")] = kinds[0] if kinds else "passed"
    return verdict


WANT = {"1-saves-the-title.txt": "passed", "2-locked-option.txt": "failure", "3-fresh-ide.txt": "passed"}


def check_github(text, work):
    ran = github(text, work)
    if ran is None:
        return
    doc, results, outcomes, store = ran
    jobs = doc["jobs"]
    shard_job = next((j for j, v in jobs.items() if (v.get("strategy") or {}).get("matrix")), None)
    merge_job = next((j for j, v in jobs.items() if shard_job in as_list(v.get("needs"))), None)
    if not shard_job or not merge_job:
        fail("github: no matrix job and a job that needs it")
        return
    each = results.get(shard_job + "/each", [])
    if each.count("cancelled"):
        fail("github: %d shard job(s) cancelled by a failing one: %s" % (each.count("cancelled"), each))
    if each.count("failure") != 1:
        fail("github: %s, expected exactly one failing shard (the one with 2-locked-option.txt)" % each)
    replays = [o for o in outcomes if o[0] == shard_job and "--shard" in o[4]]
    if len(replays) != len(each):
        fail("github: %d shard replays ran, expected %d" % (len(replays), len(each)))
    for o in replays:
        if o[3] not in (0, 1):
            fail("github: shard %s ended with %d" % (o[1], o[3]))
    # Every shard's report uploaded, the failing one's pictures with it.
    names = sorted(os.listdir(store))
    shard_names = [n for n in names if n.startswith("shard-")]
    if len(shard_names) != len(each):
        fail("github: uploaded %s, expected one artifact per shard" % names)
    pictures = [os.path.join(d, f) for n in shard_names for d, _, fs in os.walk(os.path.join(store, n))
                for f in fs if f.endswith(".png")]
    if not pictures:
        fail("github: the failing shard's pictures were not uploaded")
    merged = [o for o in outcomes if o[0] == merge_job and "--merge-junit" in o[4]]
    if results.get(merge_job) == "skipped" or not merged:
        fail("github: the merge did not run after a shard failed (%s)" % results.get(merge_job))
        return
    if merged[0][3] != 1:
        fail("github: the merge ended with %d, expected the suite's 1" % merged[0][3])
    if results.get(merge_job) != "failure":
        fail("github: the merge job is %s, expected it to fail the build" % results.get(merge_job))
    report = os.path.join(store, "suite-report")
    got = cases_of(os.path.join(report, "suite.xml"))
    if got != WANT:
        fail("github: the uploaded suite.xml has %s, expected %s" % (got, WANT))
    if not os.path.isfile(os.path.join(report, "report", "index.html")):
        fail("github: the uploaded suite report has no report/index.html")
    if not failures:
        print("ok   github: %d shards ran, one failed; the merge ran, failed with 1, and its report has "
              "the 3 scripts" % len(each))


# ---- Kubernetes ----------------------------------------------------------------------------

def pod_command(job, where):
    spec = job["spec"]["template"]["spec"]
    if spec.get("restartPolicy") not in ("Never", "OnFailure"):
        fail("%s: a Job's pods need restartPolicy Never or OnFailure" % where)
    containers = spec.get("containers") or []
    if len(containers) != 1:
        fail("%s: %d containers, expected one" % (where, len(containers)))
        return None, None, None
    c = containers[0]
    volumes = {v["name"]: v for v in spec.get("volumes") or []}
    mounts = {}
    for m in c.get("volumeMounts") or []:
        if m["name"] not in volumes:
            fail("%s: mounts %s, which is no volume of the pod" % (where, m["name"]))
        mounts[m["mountPath"]] = m["name"]
    return c, mounts, volumes


def check_kubernetes(text, work):
    docs = [d for d in yaml.safe_load_all(text) if d]
    jobs = [d for d in docs if d.get("kind") == "Job" and d.get("apiVersion") == "batch/v1"]
    if len(jobs) != len(docs) or len(jobs) != 2:
        fail("kubernetes: %d documents, %d of them Jobs; expected two Jobs" % (len(docs), len(jobs)))
        return
    shards, merge = jobs
    spec = shards["spec"]
    n = spec.get("completions")
    if spec.get("completionMode") != "Indexed" or not isinstance(n, int):
        fail("kubernetes: the first Job is not an indexed Job with its completions")
        return
    results = os.path.join(work, "results")
    os.makedirs(results)
    here = checkout(os.path.join(work, "k8s"))

    def run_pod(job, env_extra, where):
        c, mounts, _ = pod_command(job, where)
        if c is None:
            return None
        if c.get("workingDir") != "/src":
            fail("%s: workingDir %r, expected the image's tree /src" % (where, c.get("workingDir")))
        argv = list(c.get("command") or []) + list(c.get("args") or [])
        if len(mounts) != 1:
            fail("%s: %d volume mounts, expected the results' one" % (where, len(mounts)))
            return None
        mount = next(iter(mounts))
        argv = [re.sub(re.escape(mount) + r"(?=/|$|\s)", results, a) for a in argv]
        if "--shard env/%d" % n in " ".join(argv) and where.endswith("merge"):
            fail("%s: the merge names a shard" % where)
        env = dict(os.environ, **env_extra)
        with open(os.path.join(work, "k8s.log"), "a") as out:
            out.write("+ %s %s\n" % (env_extra, argv))
            return subprocess.call(argv, cwd=here, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out)

    command = " ".join(shards["spec"]["template"]["spec"]["containers"][0].get("command") or [])
    if "--shard env/%d" % n not in command:
        fail("kubernetes: the shards' command has no --shard env/%d for its %d completions" % (n, n))
    for i in range(n):
        code = run_pod(shards, {"JOB_COMPLETION_INDEX": str(i)}, "kubernetes: shard pod %d" % i)
        if code != 0:
            fail("kubernetes: shard pod %d ended with %s, expected 0 (its scripts ran)" % (i, code))
    codes = sorted(open(os.path.join(results, f)).read().strip() for f in os.listdir(results) if f.endswith(".code"))
    if codes != sorted(["0"] * (n - 1) + ["1"]):
        fail("kubernetes: the shards' kept codes are %s, expected one 1 and the rest 0" % codes)
    code = run_pod(merge, {}, "kubernetes: merge")
    if code != 1:
        fail("kubernetes: the merge ended with %s, expected the suite's 1" % code)
    got = cases_of(os.path.join(results, "suite.xml"))
    if got != WANT:
        fail("kubernetes: the merged suite.xml has %s, expected %s" % (got, WANT))
    if not any(f == "index.html" for _, _, fs in os.walk(os.path.join(results, "report")) for f in fs):
        fail("kubernetes: the merge wrote no report page")


def main():
    found = blocks(os.path.join(SRC, "docs", "suites.md"))
    for name in ("github", "kubernetes"):
        if name not in found:
            fail("docs/suites.md has no block after <!-- ci: %s -->" % name)
            continue
        try:
            list(yaml.safe_load_all(found[name]))
        except yaml.YAMLError as e:
            fail("docs/suites.md, the %s example: not YAML: %s" % (name, e))
            del found[name]
    work = tempfile.mkdtemp()
    try:
        if "github" in found:
            before = len(failures)
            check_github(found["github"], os.path.join(work, "github"))
            if len(failures) > before:
                print(open_logs(os.path.join(work, "github")))
        if "kubernetes" in found:
            before = len(failures)
            check_kubernetes(found["kubernetes"], os.path.join(work, "kubernetes"))
            if len(failures) > before:
                print(open_logs(os.path.join(work, "kubernetes")))
            else:
                print("ok   kubernetes: the indexed Job's pods ran their shards; the merge failed with 1, "
                      "its report has the 3 scripts")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failures else 0)


def open_logs(folder):
    text = []
    for d, _, fs in os.walk(folder):
        for f in sorted(fs):
            if f.endswith(".log") and d == folder:
                text.append("---- " + f + "\n" + open(os.path.join(d, f), errors="replace").read())
    return "\n".join(text)


if __name__ == "__main__":
    main()
