#pragma once

struct Layout;

// The paper envelope: two list columns of 2N+2 entries on a front and a back
// panel, folded between them, with a cut-out at the foot of the back.
const Layout &envelopeLayout();
