# Sourced by the scripts that go over the project's own files (tools/format.sh, the lint and web
# stages). source_files PATTERN...: the files that match one of the patterns (as git ls-files
# reads them: * matches across folders), relative to the top folder, one per line. In a git
# checkout, the files that git tracks; in a source archive, which has no .git, every file but the
# build folders and dist/.
source_files() {
    local top file pattern
    top=$(dirname "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")")
    if [ -e "$top/.git" ] && command -v git >/dev/null; then
        git -C "$top" ls-files -- "$@"
        return
    fi
    (cd "$top" && find . \( -path './build*' -o -path ./dist -o -path ./.git \) -prune -o -type f -printf '%P\n') |
        LC_ALL=C sort | while IFS= read -r file; do
        for pattern in "$@"; do
            # shellcheck disable=SC2053 # the pattern is a glob
            if [[ $file == $pattern ]]; then
                echo "$file"
                break
            fi
        done
    done
}
