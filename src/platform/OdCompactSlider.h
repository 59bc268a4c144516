#pragma once

class wxSlider;

// Lets a horizontal slider fit a tool-bar row: GTK themes pad a scale to about 34 pixels, and at a
// smaller height the trough gets no room and the slider is not drawn at all.
void OdCompactSlider(wxSlider* slider);
