var E = host.Engine;
var q = E.Quaternion.Euler(10, 20, 30);
var c = new E.Color(1, 0.5, 0.25, 1);
var r = new E.Rect(0, 0, 10, 20);
var b = new E.Bounds(new E.Vector3(0, 0, 0), new E.Vector3(2, 2, 2));
var s = [q.x, c.ToString(), r.Contains(new E.Vector2(1, 1)), b.Contains(E.Vector3.one), E.Time.deltaTime, E.Time.frameCount];
E.Time.timeScale = 2;
E.Debug.Log(JSON.stringify(s) + E.Application.identifier + E.Application.platform);
module.exports = E.Vector3.Lerp(E.Vector3.zero, E.Vector3.up, 0.5);
