# swap_trace.awk: reads the symbols (offset, name, file, tab-separated; from
# swap_trace.sh) and then the traces swap_trace_runtime.c wrote, and tells,
# for one SwapBuffers that handed its picture over (a trace that enters a
# function whose name holds `mark`), the layer's functions it entered, their
# files and rooms, the calls that went from one room into another, and how
# often the room running changed (calls and returns alike). An inline
# function of interfaces/ counts in the room of its caller, where it is
# compiled. Variables: mark (presentThread_post), nth (which of the handed-
# over swaps, 0 the first; the middle one unless given).
BEGIN { FS = "\t"; if (mark == "") mark = "presentThread_post" }

# A source file's path inside platform/ (a room's include folder of the
# build tree read as the folder it links to); "" outside the layer.
function layerFile(path,    rest) {
    if (index(path, "/room_includes/")) {
        rest = substr(path, index(path, "/room_includes/") + 15)
        return substr(rest, index(rest, "/") + 1)
    }
    if (index(path, "/platform/")) return substr(path, index(path, "/platform/") + 10)
    return ""
}

function roomOf(path, callerRoom,    inside, folder) {
    inside = layerFile(path)
    if (inside == "") return ""
    folder = substr(inside, 1, index(inside, "/") - 1)
    return folder == "interfaces" && callerRoom != "" ? callerRoom : folder
}

function shortName(name) {
    gsub(/\(anonymous namespace\)::/, "", name)
    return index(name, "(") ? substr(name, 1, index(name, "(") - 1) : name
}

FNR == NR { symbol[$1] = $2; source[$1] = $3; next }

{ split($0, field, " ") }
field[1] == "S" { current = swaps++; events[current] = 0; handed[current] = 0; next }
field[1] == "Z" { current = -1; next }
(field[1] == "E" || field[1] == "X") && current >= 0 {
    n = ++events[current]
    kind[current, n] = field[1]
    at[current, n] = field[2]
    if (field[1] == "E" && index(symbol[field[2]], mark)) handed[current] = 1
}

END {
    count = 0
    for (i = 0; i < swaps; ++i) if (handed[i]) chosen[count++] = i
    if (count == 0) { printf "no swap of %d entered a function named *%s*\n", swaps, mark; exit 1 }
    pick = nth == "" ? int(count / 2) : nth + 0
    s = chosen[pick]
    depth = 0; running = ""; entered = 0; crossings = 0; alternations = 0
    for (j = 1; j <= events[s]; ++j) {
        offset = at[s, j]; name = symbol[offset]; path = source[offset]
        if (kind[s, j] == "E") {
            here = roomOf(path, depth ? roomStack[depth] : "")
            ++entered
            if (here != "") {
                if (!(name in functions)) { functions[name] = 1; ++functionCount }
                file = layerFile(path)
                if (!(file in files)) { files[file] = 1; fileList = fileList " " file; ++fileCount }
                if (!(here in rooms)) { rooms[here] = 1; roomList = roomList " " here; ++roomCount }
                if (depth && roomStack[depth] != "" && roomStack[depth] != here) {
                    crossed[++crossings] = roomStack[depth] ":" nameStack[depth] " -> " here ":" name
                }
            }
            ++depth; roomStack[depth] = here; nameStack[depth] = shortName(name)
        } else if (depth) {
            --depth
        }
        now = depth ? roomStack[depth] : running
        if (now != "" && running != "" && now != running) ++alternations
        if (now != "") running = now
    }
    printf "swaps traced %d, handed over %d; swap %d of those:\n", swaps, count, pick
    printf "  functions of the layer entered: %d (%d entries)\n", functionCount, entered
    printf "  files: %d:%s\n", fileCount, fileList
    printf "  rooms: %d:%s\n", roomCount, roomList
    printf "  calls into another room: %d\n", crossings
    printf "  changes of the room running (calls and returns): %d\n", alternations
    for (k = 1; k <= crossings; ++k) printf "    %s\n", crossed[k]
}
