var total = 0;
for (var i = 0; i < 100000; i++) { total += i % 7; }
var s = ""; for (var j = 0; j < 2000; j++) { s += String.fromCharCode(j); }
exports.total = total + s.length;
