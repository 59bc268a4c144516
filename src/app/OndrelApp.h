#pragma once
#include <wx/wx.h>

class OndrelApp : public wxApp {
public:
    bool OnInit() override;
};
