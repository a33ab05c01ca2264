#include "interaction/textmesh.h"

#include "interaction/puutetundlikkus.h"

// Before the first day's code is drawn the note is blank.
void textmesh::onFrame() {
    texts->setText(puutetundlikkus::oigeparool.value_or(""));
}
