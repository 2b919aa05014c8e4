#!/usr/bin/env bash
# Benchmarks on generated archives, each measured against a reference in the
# same run. Prints a Markdown table. Usage: bench/run.sh [RUNS]  (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build"
bash "$root/scripts/build.sh" "$build" >/dev/null
vpry="$build/cli/vpry"
make_archive="$build/bench/make_bench_archive"
browser_bench="$build/bench/bench_browser"
compare_bench="$build/bench/bench_compare"
editing_bench="$build/bench/bench_editing"
changes_bench="$build/bench/bench_changes"
work=$(mktemp -d "${TMPDIR:-/tmp}/vaultpry-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Wall time in milliseconds of running "$@" once, after PREPARE (a function
# name in $prepare) has run untimed.
prepare=true
time_ms() {
  "$prepare"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Median wall time of running "$@" $runs times.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do times+=("$(time_ms "$@")"); done
  median "${times[@]}"
}

# Two commands (function names) measured side by side: run alternately, each
# round in the other order, so both meet the machine in the same state (this
# machine's timings drift by a third over minutes). Prints the median time of
# each and the median of the rounds' ratios.
paired_ms() {
  local first=() second=() ratios=()
  for ((i = 0; i < runs; i++)); do
    local a b
    if ((i % 2 == 0)); then a=$(time_ms "$1"); b=$(time_ms "$2"); else b=$(time_ms "$2"); a=$(time_ms "$1"); fi
    first+=("$a") second+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
  done
  echo "$(median "${first[@]}") $(median "${second[@]}") $(median "${ratios[@]}")"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }
times_x() { awk -v r="$1" 'BEGIN { printf "%.2fx", r }'; }

echo "Generating archives in $work ..." >&2
"$make_archive" --files 200000 --folders 2000 --size 16 --archive "$work/list.dat" --tar "$work/list.tar"
"$make_archive" --files 100000 --folders 5000 --size 64 --archive "$work/extract.dat" --tar "$work/extract.tar"
"$make_archive" --files 900000 --folders 10000 --big-folder 100000 --size 1 --archive "$work/million.dat"
"$make_archive" --deep-leaves 300000 --archive "$work/deep.dat"
"$make_archive" --files 1000000 --folders 10000 --size 16 --archive "$work/diff-old.dat"
"$make_archive" --files 1000000 --folders 10000 --size 16 --changed-every 100 --archive "$work/diff-new.dat"
"$make_archive" --files 8192 --folders 64 --size 65536 --text --archive "$work/text.dat"
"$make_archive" --overlapping 5570 --archive "$work/overlapping.dat"
"$make_archive" --files 16000 --folders 16000 --siblings --size 1 --archive "$work/siblings.dat"
"$make_archive" --files 40000 --folders 1 --size 1 --archive "$work/failing.dat"
# 768 MiB in 12,288 files of 64 KiB, for saving a changed archive.
"$make_archive" --files 12288 --folders 64 --size 65536 --archive "$work/save.dat"
# Folders that name each other: 2,500 folders XSUB, each in its own parent
# with one empty file, so each takes the files of all of them (6,250,000).
for ((i = 0; i < 2500; i++)); do mkdir -p "$work/repeats/R/P$i/XSUB" && : >"$work/repeats/R/P$i/XSUB/F$i"; done
"$vpry" pack -o "$work/repeats.dat" "$work/repeats/R"
# Names that hold each other, in a chain the folder-name rule follows: 700
# folders P, each with folders named by the first 1 to 10 letters of one
# name, each with a file. About 1 MB; each folder takes the files of every
# longer name, in every P.
chain=ABCDEFGHIJ
for ((i = 0; i < 700; i++)); do
  folders=() files=()
  for ((k = 1; k <= 10; k++)); do
    folders+=("$work/chain/R/P$i/${chain:0:k}") files+=("$work/chain/R/P$i/${chain:0:k}/F$k")
  done
  mkdir -p "${folders[@]}" && touch "${files[@]}"
done
"$vpry" pack -o "$work/chain.dat" "$work/chain/R"
# 100,000 folders, each with one file.
"$make_archive" --files 100000 --folders 100000 --size 1 --archive "$work/folders.dat"

# (time writes its figure to a file: vpry's messages go nowhere)
peak_of() { /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1 || true; tail -1 "$work/peak"; }

vpry_list() { "$vpry" list "$work/list.dat"; }
tar_list() { tar -tf "$work/list.tar"; }
read -r list_ms tar_list_ms list_ratio < <(paired_ms vpry_list tar_list)

# Each run writes into an empty folder; the last run's files are moved aside
# and removed only at the end, since removing 100,000 files can take minutes
# where the disk is told of every freed block, and must not be timed.
mkdir "$work/done"
fresh_out() {
  if [[ -d "$work/out" ]]; then mv "$work/out" "$(mktemp -d "$work/done/run.XXXXXX")"; fi
  mkdir "$work/out"
  sync
}
prepare=fresh_out
vpry_extract() { "$vpry" extract "$work/extract.dat" -C "$work/out"; }
tar_extract() { tar -xf "$work/extract.tar" -C "$work/out"; }
read -r extract_ms tar_extract_ms extract_ratio < <(paired_ms vpry_extract tar_extract)
siblings_ms=$(median_ms "$vpry" extract "$work/siblings.dat" -C "$work/out")
prepare=true

# vpry diff of two 1,000,000-entry archives, 10,000 files changed (status 1
# means "differ"); vpry grep -l of a text in none of the files of a 512 MiB
# archive (status 1: not found) reads and searches every byte.
vpry_diff() { "$vpry" diff "$work/diff-old.dat" "$work/diff-new.dat" || true; }
vpry_diff >/dev/null
diff_ms=$(median_ms vpry_diff)
diff_kb=$(peak_of "$vpry" diff "$work/diff-old.dat" "$work/diff-new.dat")
models_kb=$(( $(peak_of "$vpry" tree "$work/diff-old.dat") ))
vpry_grep() { "$vpry" grep -l -i Veridane "$work/text.dat" || true; }
vpry_grep >/dev/null
grep_ms=$(median_ms vpry_grep)
text_mb=$(($(stat -c %s "$work/text.dat") / 1048576))

# Peak memory (maximum resident set) of vpry tree, which builds the whole
# model as Vaultpry does and prints little.
peak_kb() { { /usr/bin/time -f '%M' "$vpry" tree "$1" >/dev/null; } 2>&1 | tail -1; }
million_kb=$(peak_kb "$work/million.dat")
# The damaged archive of overlapping listings: vpry reads it once, reports
# the damage and ends with status 1, which is not a failure here.
overlapping_tree() { "$vpry" tree "$work/overlapping.dat" 2>/dev/null || true; }
overlapping_ms=$(median_ms overlapping_tree)
overlapping_kb=$({ /usr/bin/time -f '%M' "$vpry" tree "$work/overlapping.dat" >/dev/null 2>&1 || true; } 2>&1 | tail -1)
overlapping_size_kb=$(($(stat -c %s "$work/overlapping.dat") / 1024))

# The repeating plan is refused (exit 1) before anything is written.
mkdir -p "$work/refused"
vpry_repeats() { "$vpry" extract "$work/repeats.dat" -C "$work/refused" 2>/dev/null || true; }
repeats_ms=$(median_ms vpry_repeats)
repeats_kb=$(peak_of "$vpry" extract "$work/repeats.dat" -C "$work/refused")
# 40,000 files, each asked for by name, each failing (a directory of its name
# is in the way), against the same 40,000 written: the failures cost no memory.
files=()
for ((i = 0; i < 40000; i++)); do printf -v name 'f%07d.dat' "$i" && files+=(--file "$name"); done
mkdir -p "$work/failing" "$work/written"
(cd "$work/failing" && printf '%s\n' "${files[@]}" | grep -v -- --file | xargs mkdir)
failing_kb=$(peak_of "$vpry" extract "$work/failing.dat" -C "$work/failing" "${files[@]}")
written_kb=$(peak_of "$vpry" extract "$work/failing.dat" -C "$work/written" "${files[@]}")
deep_kb=$(peak_kb "$work/deep.dat")

# Saving the 768 MiB archive with its first file deleted, or replaced by a
# file of 100 bytes, against cp of the whole archive: each writes a new file.
IFS=$'\t' read -r _ _ save_folder save_name < <("$vpry" list "$work/save.dat" | head -1)
mkdir -p "$work/small" && head -c 100 /dev/urandom >"$work/small/$save_name"
fresh_save() { rm -f "$work/saved.dat" "$work/copied.dat"; sync; }
prepare=fresh_save
vpry_delete_one() { "$vpry" delete "$work/save.dat" -o "$work/saved.dat" "$save_folder\\$save_name"; }
vpry_replace_one() { "$vpry" add "$work/save.dat" -o "$work/saved.dat" --to "$save_folder" "$work/small/$save_name"; }
plain_copy() { cp "$work/save.dat" "$work/copied.dat"; }
read -r delete_ms delete_copy_ms delete_ratio < <(paired_ms vpry_delete_one plain_copy)
read -r replace_ms replace_copy_ms replace_ratio < <(paired_ms vpry_replace_one plain_copy)
prepare=true
fresh_save
delete_kb=$(peak_of "$vpry" delete "$work/save.dat" -o "$work/saved.dat" "$save_folder\\$save_name")
fresh_save
replace_kb=$(peak_of "$vpry" add "$work/save.dat" -o "$work/saved.dat" --to "$save_folder" "$work/small/$save_name")
fresh_save
# The substring chain, refused: judged without the plan being built.
vpry_chain() { "$vpry" extract "$work/chain.dat" -C "$work/refused" 2>/dev/null || true; }
chain_ms=$(median_ms vpry_chain)
chain_kb=$(peak_of "$vpry" extract "$work/chain.dat" -C "$work/refused")
chain_size_kb=$(($(stat -c %s "$work/chain.dat") / 1024))
# Descriptors open while 100,000 folders are extracted with two workers
# (sampled from /proc as it runs), and the same under ulimit -n 64.
descriptors_peak() {
  mkdir -p "$work/fds1"
  "$vpry" extract "$work/folders.dat" -C "$work/fds1" &
  local pid=$! peak=0 n
  while kill -0 "$pid" 2>/dev/null; do
    n=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
    ((n > peak)) && peak=$n
  done
  wait "$pid" || true
  echo "$peak"
}
fds_peak=$(descriptors_peak)
mkdir -p "$work/fds2"
if (ulimit -n 64 && "$vpry" extract "$work/folders.dat" -C "$work/fds2" 2>/dev/null); then fds_limited=done; else fds_limited=failed; fi
deep_size_kb=$(($(stat -c %s "$work/deep.dat") / 1024))

echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo); median of $runs runs; a ratio is the median of $runs side-by-side rounds."
echo
echo "| measure | vpry / Vaultpry | reference | ratio | target |"
echo "|---|---|---|---|---|"
echo "| list 200,000 files | ${list_ms} ms | tar -tf: ${tar_list_ms} ms | $(times_x "$list_ratio") | at most 0.1x |"
echo "| extract 100,000 files in 5,000 folders | ${extract_ms} ms | tar -x: ${tar_extract_ms} ms | $(times_x "$extract_ratio") | at most 0.6x |"
echo "| extract 16,000 sibling folders, 32-byte names sharing a prefix | ${siblings_ms} ms | | | well under 1 s |"
echo "| peak memory opening 1,000,000 entries | $((million_kb / 1024)) MB | | | under 40 MB |"
echo "| peak memory opening 300,000 leaf folders below 9 levels, 32-byte names | $((deep_kb / 1024)) MB | archive: $((deep_size_kb / 1024)) MB | $(ratio "$deep_kb" "$deep_size_kb") | under 1.5x |"
echo "| open a ${overlapping_size_kb} KB archive of overlapping listings (vpry tree) | ${overlapping_ms} ms, $((overlapping_kb / 1024)) MB | | | under 1 s, under 64 MB |"
echo "| refuse the 6,250,000-file plan of 2,500 folders that name each other | ${repeats_ms} ms, $((repeats_kb / 1024)) MB | | | well under 1 s, under 64 MB |"
echo "| refuse the plan of a ${chain_size_kb} KB archive whose folder names hold each other in a chain | ${chain_ms} ms, $((chain_kb / 1024)) MB | | | under 1 s, under 64 MB |"
echo "| descriptors open at most, extracting 100,000 folders (sampled) | ${fds_peak} | under ulimit -n 64: ${fds_limited} | | a few dozen, whatever the tree |"
echo "| peak memory, vpry extract of 40,000 files that all fail | $((failing_kb / 1024)) MB | the same 40,000 written: $((written_kb / 1024)) MB | $(ratio "$failing_kb" "$written_kb") | bounded: about 1x |"
echo "| save a 768 MiB archive with one file deleted (vpry delete) | ${delete_ms} ms, $((delete_kb / 1024)) MB | cp: ${delete_copy_ms} ms | $(times_x "$delete_ratio") | at most 1.5x, under 64 MB |"
echo "| save a 768 MiB archive with one file replaced (vpry add) | ${replace_ms} ms, $((replace_kb / 1024)) MB | cp: ${replace_copy_ms} ms | $(times_x "$replace_ratio") | at most 1.5x, under 64 MB |"
"$changes_bench" "$work/list.dat"
echo "| vpry diff of two 1,000,000-entry archives differing in 1% of files | ${diff_ms} ms, $((diff_kb / 1024)) MB | one model (vpry tree): $((models_kb / 1024)) MB | $(ratio "$diff_kb" "$((2 * models_kb))") of two models | under 2 s, under 2x two models |"
echo "| vpry grep -l -i over a ${text_mb} MiB archive of text, not found | ${grep_ms} ms: $(awk -v m="$text_mb" -v t="$grep_ms" 'BEGIN { printf "%.0f", (t > 0 ? m * 1048576 / 1e6 / (t / 1000) : 0) }') MB/s | | | at least 500 MB/s |"
if [[ -x "$browser_bench" ]]; then
  QT_QPA_PLATFORM=offscreen "$browser_bench" "$work/million.dat" BIG "$work/text.dat"
fi
if [[ -x "$compare_bench" ]]; then
  QT_QPA_PLATFORM=offscreen "$compare_bench" "$work/diff-old.dat" "$work/diff-new.dat"
fi
if [[ -x "$editing_bench" ]]; then
  "$make_archive" --files 20000 --folders 100 --big-folder 10000 --size 1 --archive "$work/edit.dat"
  QT_QPA_PLATFORM=offscreen "$editing_bench" "$work/edit.dat" BIG
fi
