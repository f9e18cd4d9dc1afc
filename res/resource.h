// Resource ids of the application: dialogs, menus, icons, toolbar, commands and controls.
#pragma once

#include "platform/framework/resources/AfxRes.h"

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDR_KESTTYPE 129
#define IDD_SETTINGS 130

// The current plot as a screen reader hears it: its name, a newline, its axes.
#define IDS_RESPONSE_PLOT 140
#define IDS_WAVE_PLOT 141
#define IDS_SPECTRUM_PLOT 142

#define IDC_ENABLE1 1003
#define IDC_FREQ1 1004
#define IDC_GAIN1 1005
#define IDC_ENABLE2 1006
#define IDC_FREQ2 1007
#define IDC_GAIN2 1008
#define IDC_ENABLE3 1009
#define IDC_FREQ3 1010
#define IDC_GAIN3 1011
#define IDC_ENABLE4 1012
#define IDC_FREQ4 1013
#define IDC_GAIN4 1014
// Ids 1003 to 1014 run in threes, but 1014 is followed by 1021, so 1003 + 3 * (n - 1) fails for n
// = 5.
#define IDC_ENABLE5 1021
#define IDC_FREQ5 1022
#define IDC_GAIN5 1023
#define IDC_WAVE_FREQ 1024
#define IDC_DUTY 1025
#define IDC_RISE 1026
#define IDC_FALL 1027

#define ID_SETTINGS 32771
#define ID_RUN 32772
#define ID_STOP 32773
#define ID_FREQ_RESPONSE 32774
#define ID_WAVEFORM 32775
#define ID_FFT 32776
