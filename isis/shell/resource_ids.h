// The ids in the shell's resource script that the code uses. Language modules have the same string ids.
#pragma once

#define IDS_NOTICE 130
#define IDS_CAPTION 150
#define IDS_PAGE_SIZE 10002
#define IDS_TRADEMARK 10003
#define IDS_ABOUT_PRODUCT 10005
#define IDS_ABOUT 10006
#define IDS_CANCEL 10007

#define IDD_CONFIGURE 501
#define IDC_PAGE_SIZE_LABEL 2502
#define IDC_PAGE_SIZE 2508
#define IDC_ABOUT 2509

#define IDD_ABOUT 502
#define IDC_PRODUCT 2500
#define IDC_NOTICE 2501
#define IDC_TRADEMARK 2503
