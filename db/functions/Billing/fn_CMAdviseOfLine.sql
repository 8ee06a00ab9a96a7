-- The credit-memo advice (its CMAdviseID) that credits a paid cash-assessment line, or NULL while the line
-- is open for one; only advices whose number begins with the prefix count. An advice names the line it
-- credits (AssessmentTransNum). Advices written without that name belong to no one line: each answers for a
-- line that no advice names and whose item, quantity and amount (at cents) it carries, and among the
-- receipt's valid lines equal in all of those they are counted, never matched by order. While they are fewer
-- than those lines, each of the lines is still open (the credits still due are the difference); once they are
-- as many, each of the lines is credited, shown with the newest of them. The receipt's lines are found by its
-- number (+ keeps the department's index out).
CREATE FUNCTION Billing..fn_CMAdviseOfLine (@TransNum int, @CMPrefix varchar(5)) RETURNS int AS
SELECT coalesce(
           (SELECT MAX(c.CMAdviseID) FROM Billing..tbCMAdvise c
             WHERE c.AssessmentTransNum = a.TransNum AND c.CMNum LIKE TRIM(@CMPrefix) || '%'),
           (SELECT MAX(c.CMAdviseID) FROM Billing..tbCMAdvise c
             WHERE c.AssessmentTransNum IS NULL AND c.ORNumber = a.ORNumber AND c.RevenueID = a.RevenueID
               AND c.ItemID = a.ItemID AND c.CMNum LIKE TRIM(@CMPrefix) || '%'
               AND coalesce(c.Quantity, 0) = coalesce(a.Quantity, 0)
               AND round(coalesce(c.Amount, 0), 2) = round(coalesce(a.Amount, 0), 2)
            HAVING COUNT(*) >= (SELECT COUNT(*) FROM Billing..tbCashAssessment b
                                 WHERE b.ORNumber = a.ORNumber AND +b.RevenueID = a.RevenueID
                                   AND +b.ItemID = a.ItemID AND coalesce(b.RecordStatus, '1') = '1'
                                   AND coalesce(b.Quantity, 0) = coalesce(a.Quantity, 0)
                                   AND round(coalesce(b.Amount, 0), 2) = round(coalesce(a.Amount, 0), 2)
                                   AND NOT EXISTS (SELECT 1 FROM Billing..tbCMAdvise l
                                                    WHERE l.AssessmentTransNum = b.TransNum
                                                      AND l.CMNum LIKE TRIM(@CMPrefix) || '%'))))
  FROM Billing..tbCashAssessment a
 WHERE a.TransNum = @TransNum;
