#pragma once

struct Layout;

// The disc cases beside the envelope, each at its true size.
// The jewel case: front booklet and tray card with two spines.
const Layout &jewelLayout();
// The DVD box's cover: back with the list, spine, front, landscape.
const Layout &dvdLayout();
// The label on the disc itself: headings above the hole, the list in the ring.
const Layout &labelLayout();
