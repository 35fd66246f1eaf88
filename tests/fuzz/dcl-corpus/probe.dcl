// A prototype and a dialog that uses it.
@include "base.dcl"
wide_edit : edit_box { edit_width = 30; }
probe : dialog {
    label = "Probe";
    : wide_edit { key = "name"; label = "Name:"; value = "start"; }
    : row { : list_box { key = "items"; list = "one\ntwo"; } : popup_list { key = "pick"; } }
    /* the closing buttons */
    ok_cancel;
}
