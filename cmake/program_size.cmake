# Writes the program's size into the page's script, where web/page.js leaves a mark for it, so that the load
# bar can count its download. Usage: cmake -DJS=index.js -DWASM=index.wasm -P program_size.cmake
file(SIZE ${WASM} bytes)
file(READ ${JS} text)
string(REPLACE "@EH_PROGRAM_BYTES@" "${bytes}" text "${text}")
file(WRITE ${JS} "${text}")
