"""A real file pair no one here wrote: lib/typescript.js of the npm packages
typescript 5.4.5 (new) and 5.3.3 (old), about 190,000 lines each.

    from realpair import typescript_pair
    pair = typescript_pair()   # (new_path, old_path), or None with a message
    other = typescript_release("5.2.2")   # a path, or None with a message

The packages are fetched once with `npm pack` into bench/data/typescript/.
"""
import os
import subprocess
import sys
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "typescript")
VERSIONS = {"new": "5.4.5", "old": "5.3.3"}


def _unpacked(version):
    target = os.path.join(DATA, version, "typescript.js")
    if os.path.exists(target):
        return target
    os.makedirs(DATA, exist_ok=True)
    packed = subprocess.run(["npm", "pack", "--silent", f"typescript@{version}"], cwd=DATA,
                            capture_output=True, text=True, timeout=300, check=True)
    archive = os.path.join(DATA, packed.stdout.strip().splitlines()[-1])
    with tarfile.open(archive) as tar:
        member = tar.extractfile("package/lib/typescript.js")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target + ".part", "wb") as out:
            out.write(member.read())
    os.replace(target + ".part", target)
    os.remove(archive)
    return target


def typescript_release(version):
    """lib/typescript.js of another release, or None (with a message) when npm cannot fetch it."""
    try:
        return _unpacked(version)
    except (OSError, subprocess.SubprocessError, tarfile.TarError, KeyError) as error:
        print(f"skipping typescript {version}: cannot fetch it with npm pack ({error})",
              file=sys.stderr)
        return None


def typescript_pair():
    """The two files' paths, or None (with a message) when npm cannot fetch them."""
    try:
        return _unpacked(VERSIONS["new"]), _unpacked(VERSIONS["old"])
    except (OSError, subprocess.SubprocessError, tarfile.TarError, KeyError) as error:
        print(f"skipping the typescript pair: cannot fetch it with npm pack ({error})",
              file=sys.stderr)
        return None


if __name__ == "__main__":
    print(typescript_pair())
