#include "app/OndrelApp.h"

bool OndrelApp::OnInit()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Ondrel 1.3d", wxPoint(50, 50), wxSize(640, 480));
    frame->Show();
    return true;
}
