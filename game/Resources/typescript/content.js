"use strict";
// The sample's content pieces: a localised text, the vehicle table read in UTF-8 and in GBK, and
// the player's category with a rewarded video and three panel closes (which pace an
// interstitial for a player who watches no videos).
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;

function log(text) {
    Engine.Debug.Log("[content] " + text);
}

// ---- localisation ----
var Localization = Template.LocalizationRead;
log("language " + Localization.GetLanguage() + ": " + Localization.GetText("Welcome"));
log("tips: " + Localization.GetMultilineText("Tips").split("\n").join(" / "));
var title = Engine.GameObject.Find("LocalizedTitle");
if (title) {
    var text = title.GetComponent("Engine.Text");
    log("title '" + text.text + "' in the font " + (text.font ? text.font.name : "none"));
}

// ---- CSV tables ----
var tables = Engine.Application.streamingAssetsPath + "/Tables/";
var vehicles = new Template.CSVLoader();
vehicles.ReadUTF8File(tables + "vehicles.csv");
var nameCol = vehicles.GetFirstIndexAtRow("name", 0);
var truckRow = vehicles.GetFirstIndexAtCol("Truck", nameCol);
log("vehicles.csv: " + vehicles.GetRows() + " rows of " + vehicles.GetCols() + " columns; the truck's note: " +
    JSON.stringify(vehicles.GetValueAt(3, truckRow)));
var gbk = new Template.CSVLoader();
gbk.ReadGBKFile(tables + "vehicles_gbk.csv");
var lastRow = gbk.GetRows() - 1;
log("vehicles_gbk.csv: " + gbk.GetValueAt(nameCol, lastRow) + " with the note " + gbk.GetValueAt(3, lastRow) +
    (gbk.GetValueAt(3, truckRow) === vehicles.GetValueAt(3, truckRow) ? " (same table)" : " (tables differ)"));
try {
    vehicles.GetValueAt(0, vehicles.GetRows());
} catch (e) {
    log("a lookup past the last row: " + e.message);
}

// ---- user segmentation: one rewarded video after the first-day classification, three closes ----
var Users = Template.UserCategoryManager;
setTimeout(function () {
    var users = Users.instantiate;
    if (!users) {
        log("no user category manager");
        return;
    }
    users.AddAdCount();
    log("rewarded videos " + users.totalRewardVideoWatched + ", category " +
        Users.GetUserCategoryStr(users.userCategory));
    for (var i = 0; i < 3; i++) users.OnCloseFullScreenPanel();
}, 10000);
