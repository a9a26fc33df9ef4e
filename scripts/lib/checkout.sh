# Sourced by scripts/test, which must leave the checkout as it found it: `checkout_state` prints a
# line for each file that `git status` shows (untracked or changed, not ignored), with a hash of
# its content; `checkout_left_by_run BEFORE` prints, one a line, each file whose line is not in
# BEFORE (a state taken as the run began). A developer's own edits are in BEFORE and are not named
# again, unless the run changed them further.

checkout_state() {
    local entry path
    # -z and --no-renames: one entry per file, whatever its name holds, and both sides of a rename.
    git status --porcelain=v1 -z --untracked-files=all --no-renames | while IFS= read -r -d '' entry; do
        path=${entry:3}
        printf '%s %s\n' "$(git hash-object -- "$path" 2>/dev/null || echo deleted)" "$path"
    done | LC_ALL=C sort
}

checkout_left_by_run() {
    LC_ALL=C comm -13 <(printf '%s\n' "$1" | LC_ALL=C sort) <(checkout_state) | cut -d" " -f2- | LC_ALL=C sort -u
}
